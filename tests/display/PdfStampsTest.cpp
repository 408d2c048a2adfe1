// The stamps of Qt's PDF writer replaced for a reproducible PDF: the forms
// that Qt 6.4 and Qt 6.8 write (a creation date only; a modification date,
// XMP dates and a random document id besides), in local time zones and in
// UTC, on a PDF cut down to its stamps.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "display/PdfStamps.h"

namespace kavrel {
namespace {

struct Stamps {
  const char* InfoDate;  // as the information dictionary writes it
  const char* XmpDate;   // as the XMP metadata writes it
  const char* Id;        // the document id
};

// The stamped parts of a PDF as Qt 6.8 writes them, around `page`.
QByteArray Qt68Pdf(const Stamps& stamps, const char* page = "BT /F1 9 Tf (1294) Tj ET") {
  const QByteArray id(stamps.Id);
  return QString::asprintf(
             "%%PDF-1.4\n1 0 obj\n<<\n/Title (t)\n/CreationDate (D:%s)\n/ModDate (D:%s)\n>>\n"
             "2 0 obj\n<<\n/Type /Metadata /Subtype /XML\n>>\nstream\n<rdf:Description "
             "xmp:CreateDate=\"%s\" xmp:ModifyDate=\"%s\" xmp:MetadataDate=\"%s\"/>\n"
             "<rdf:Description xmpMM:DocumentID=\"uuid:%s\" xmpMM:VersionID=\"1\"/>\n"
             "endstream\n%s\ntrailer\n<<\n/ID [ <%s> <%s> ]\n>>\n%%%%EOF\n",
             stamps.InfoDate, stamps.InfoDate, stamps.XmpDate, stamps.XmpDate, stamps.XmpDate,
             stamps.Id, page, id.toHex().constData(), id.toHex().constData())
      .toLatin1();
}

constexpr std::time_t kCreated = 1798243200;  // 2026-12-26 00:00 UTC

TEST(PdfStamps, TwoWritingsOfOnePageGetTheSameBytesOfTheSameLength) {
  const Stamps in_tokyo{"20261220212735+09'00'", "2026-12-20T21:27:35+09:00",
                        "76c1607c-4171-4c8f-aed0-33daacdcba10"};
  const Stamps later_in_tokyo{"20261221093000+09'00'", "2026-12-21T09:30:00+09:00",
                              "0b1f3c2e-8d4a-4e6b-9f10-2a3b4c5d6e7f"};
  const Stamps in_utc{"20261231235959Z", "2027-01-01T00:00:00Z",
                      "9385eb25-5ea5-4d5d-87eb-5bbf403d8330"};
  QByteArray first = Qt68Pdf(in_tokyo);
  QByteArray second = Qt68Pdf(later_in_tokyo);
  QByteArray third = Qt68Pdf(in_utc);
  const qsizetype length = first.size();
  FixPdfStamps(first, kCreated);
  FixPdfStamps(second, kCreated);
  EXPECT_EQ(first.size(), length) << "no offset moves";
  EXPECT_EQ(second, first);
  for (const char* fixed :
       {"/CreationDate (D:20261226000000Z)      \n", "/ModDate (D:20261226000000Z)      \n",
        "xmp:CreateDate=\"2026-12-26T00:00:00+00:00\"",
        "xmp:ModifyDate=\"2026-12-26T00:00:00+00:00\"",
        "xmp:MetadataDate=\"2026-12-26T00:00:00+00:00\""})
    EXPECT_NE(first.indexOf(fixed), -1) << fixed << "\n" << first.constData();
  EXPECT_EQ(first.indexOf(in_tokyo.Id), -1);

  // Another time zone, another random id: the same times, another id only
  // because the zone's form takes other bytes.
  const qsizetype utc_length = third.size();
  FixPdfStamps(third, kCreated);
  EXPECT_EQ(third.size(), utc_length);
  EXPECT_NE(third.indexOf("xmp:CreateDate=\"2026-12-26T00:00:00Z\""), -1) << third.constData();
  EXPECT_NE(third.indexOf("/ModDate (D:20261226000000Z)\n"), -1) << third.constData();
  EXPECT_EQ(third.indexOf(in_utc.Id), -1);
}

TEST(PdfStamps, TheDocumentIdFollowsThePageAndIsRepeatedInTheTrailer) {
  const Stamps stamps{"20261220212735Z", "2026-12-20T21:27:35Z",
                      "76c1607c-4171-4c8f-aed0-33daacdcba10"};
  QByteArray one = Qt68Pdf(stamps);
  QByteArray other = Qt68Pdf(stamps, "BT /F1 9 Tf (1295) Tj ET");
  FixPdfStamps(one, kCreated);
  FixPdfStamps(other, kCreated);
  const auto id_of = [](const QByteArray& pdf) {
    const QByteArray key = "xmpMM:DocumentID=\"uuid:";
    return pdf.mid(pdf.indexOf(key) + key.size(), 36);
  };
  const QByteArray id = id_of(one);
  EXPECT_NE(id, id_of(other)) << "another page, another id";
  EXPECT_NE(one.indexOf("/ID [ <" + id.toHex() + "> <" + id.toHex() + "> ]"), -1)
      << one.constData();
}

TEST(PdfStamps, AQt64PdfHasItsCreationDateSetAndNothingElseChanged) {
  QByteArray pdf = "%PDF-1.4\n1 0 obj\n<<\n/CreationDate (D:20261220212735+09'00')\n>>\n%%EOF\n";
  FixPdfStamps(pdf, kCreated);
  EXPECT_EQ(pdf, "%PDF-1.4\n1 0 obj\n<<\n/CreationDate (D:20261226000000Z)      \n>>\n%%EOF\n");
}

}  // namespace
}  // namespace kavrel
