/*
 * Judges from the bytes alone whether a PNG or PDF output is complete, returning an empty string
 * or a translated reason. The PNG check follows the chunk lengths from the signature to the end,
 * while the PDF check looks at the two ends only.
 */
#include "calc/OutputChecks.h"

#include <cstdint>

#include "platform/text/Translation.h"

namespace kavrel {
namespace {

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};
// The IEND chunk in full: it carries no data, so its bytes never change.
constexpr std::string_view kPngEnd{"\0\0\0\0IEND\xae\x42\x60\x82", 12};
// A chunk's data length, type and CRC.
constexpr std::size_t kChunkFrame = 12;

// The caller must supply at least four bytes. The cast keeps a byte of 0x80 or more from being
// extended with its sign.
std::uint32_t BigEndian32(std::string_view bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
  return value;
}

}  // namespace

std::string PngCheck(std::string_view bytes) {
  if (!bytes.starts_with(kPngSignature))
    return Tr("its output does not begin with the PNG signature");
  std::size_t at = kPngSignature.size();
  bool first = true;
  // `at` never passes the end, so the subtraction cannot wrap.
  while (bytes.size() - at >= kChunkFrame) {
    const std::string_view chunk = bytes.substr(at);
    if (first && chunk.substr(4, 4) != "IHDR") return Tr("its output does not begin with IHDR");
    first = false;
    if (chunk.starts_with(kPngEnd)) {
      if (chunk.size() == kPngEnd.size()) return {};
      return Tr("its output goes on past the IEND chunk");
    }
    const std::uint32_t length = BigEndian32(chunk);
    // Compared by subtraction, so that a huge length cannot overflow a sum. An IHDR with 13 data
    // bytes moves `at` from 8 to 33.
    if (length > chunk.size() - kChunkFrame) break;
    at += kChunkFrame + length;
  }
  return Tr("its output ends before the IEND chunk");
}

std::string PdfCheck(std::string_view bytes) {
  if (!bytes.starts_with("%PDF-")) return Tr("its output does not begin with the PDF header");
  // The pair is tested first; removing just its line feed would leave the carriage return behind
  // "%%EOF".
  if (bytes.ends_with("\r\n"))
    bytes.remove_suffix(2);
  else if (bytes.ends_with('\n') || bytes.ends_with('\r'))
    bytes.remove_suffix(1);
  if (!bytes.ends_with("%%EOF")) return Tr("its output does not end with the PDF trailer's %%EOF");
  return {};
}

}  // namespace kavrel
