#include "display/PdfStamps.h"

#include <QUuid>

#include <cstdio>
#include <utility>

namespace kavrel {
namespace {

// The name space of the document ids of Kavrel's PDFs.
const QUuid kDocumentIds{0xea828c00, 0xc28f, 0x4f53, 0xb3, 0x84, 0x02,
                         0x2b,       0xf7,   0xc3,   0xa3, 0x56};

// The value after the first `key`, up to `end`: its first byte and its
// length; a negative first byte when there is none.
std::pair<qsizetype, qsizetype> ValueAfter(const QByteArray& pdf, QByteArrayView key, char end) {
  const qsizetype start = pdf.indexOf(key);
  if (start < 0) return {-1, 0};
  const qsizetype value = start + key.size();
  const qsizetype stop = pdf.indexOf(end, value);
  if (stop < 0) return {-1, 0};
  return {value, stop - value};
}

// The two forms of a time in the file: the information dictionary's
// "20261226000000Z)" (after its "D:") and XMP's "2026-12-26T00:00:00".
enum class DateForm { kInfo, kXmp };

QByteArray DateText(DateForm form, const std::tm& parts) {
  char date[64];
  std::snprintf(
      date, sizeof date,
      form == DateForm::kInfo ? "%04d%02d%02d%02d%02d%02dZ)" : "%04d-%02d-%02dT%02d:%02d:%02d",
      parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min,
      parts.tm_sec);
  return QByteArray(date);
}

// "D:20261226000000Z)" and white space to the old string's length: as
// between any two tokens of the dictionary.
void SetInfoDate(QByteArray& pdf, QByteArrayView key, const std::tm& parts) {
  const auto [from, length] = ValueAfter(pdf, key, ')');
  if (from < 0) return;
  const QByteArray fixed = DateText(DateForm::kInfo, parts);
  if (fixed.size() > length + 1) return;
  pdf.replace(from, length + 1, fixed + QByteArray(length + 1 - fixed.size(), ' '));
}

// "2026-12-26T00:00:00" and the zone as the old value gave it, "Z" or
// "+00:00": an XML attribute's value keeps its length only so.
void SetXmpDate(QByteArray& pdf, QByteArrayView key, const std::tm& parts) {
  const auto [from, length] = ValueAfter(pdf, key, '"');
  if (from < 0) return;
  QByteArray fixed = DateText(DateForm::kXmp, parts);
  fixed += length == fixed.size() + 1 ? "Z" : "+00:00";
  if (fixed.size() == length) pdf.replace(from, length, fixed);
}

void SetDocumentId(QByteArray& pdf) {
  constexpr qsizetype kUuidLength = 36;
  const auto [from, length] = ValueAfter(pdf, "xmpMM:DocumentID=\"uuid:", '"');
  if (from < 0 || length != kUuidLength) return;
  const QByteArray id = pdf.mid(from, length);
  const QByteArray hex = id.toHex();
  QByteArray rest = pdf;
  rest.replace(id, QByteArray(id.size(), '0')).replace(hex, QByteArray(hex.size(), '0'));
  const QByteArray fixed =
      QUuid::createUuidV5(kDocumentIds, rest).toByteArray(QUuid::WithoutBraces);
  pdf.replace(id, fixed).replace(hex, fixed.toHex());
}

}  // namespace

void FixPdfStamps(QByteArray& pdf, std::time_t created) {
  std::tm parts{};
  if (gmtime_r(&created, &parts) == nullptr) return;
  for (const char* key : {"/CreationDate (D:", "/ModDate (D:"}) SetInfoDate(pdf, key, parts);
  for (const char* key : {"xmp:CreateDate=\"", "xmp:ModifyDate=\"", "xmp:MetadataDate=\""})
    SetXmpDate(pdf, key, parts);
  SetDocumentId(pdf);
}

}  // namespace kavrel
