#include "platform/text/Cp932.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace kavrel {
namespace {

constexpr const char* kCodePage = "CP932";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// One iconv descriptor per direction, opened once; iconv is not thread-safe
// per descriptor, so each conversion holds the descriptor's lock.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (Valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts all of `in`; returns false at the first invalid or incomplete
  // sequence (out then holds what was converted before it).
  bool Convert(std::string_view in, std::string& out) {
    if (!Valid()) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    char buffer[256];
    while (src_left > 0) {
      char* dst = buffer;
      std::size_t dst_left = sizeof buffer;
      std::size_t rc = iconv(cd_, &src, &src_left, &dst, &dst_left);
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
    }
    char* dst = buffer;
    std::size_t dst_left = sizeof buffer;
    if (iconv(cd_, nullptr, nullptr, &dst, &dst_left) == static_cast<std::size_t>(-1)) return false;
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    return true;
  }

 private:
  iconv_t cd_;
  std::mutex mutex_;
};

Converter& Decoder() {
  static Converter converter("UTF-8", kCodePage);
  return converter;
}

Converter& Encoder() {
  static Converter converter(kCodePage, "UTF-8");
  return converter;
}

}  // namespace

bool IsCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsCp932TrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

int Cp932CharLength(std::string_view text, std::size_t pos) {
  if (pos + 1 < text.size() && IsCp932LeadByte(static_cast<unsigned char>(text[pos])) &&
      IsCp932TrailByte(static_cast<unsigned char>(text[pos + 1])))
    return 2;
  return 1;
}

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out;
  out.reserve(cp932.size() * 2);
  std::string piece;
  // Convert character by character so that one bad character costs only
  // itself; runs of ASCII take the fast path.
  for (std::size_t pos = 0; pos < cp932.size();) {
    unsigned char byte = static_cast<unsigned char>(cp932[pos]);
    if (byte < 0x80) {
      out.push_back(static_cast<char>(byte));
      ++pos;
      continue;
    }
    int length = Cp932CharLength(cp932, pos);
    piece.clear();
    if (Decoder().Convert(cp932.substr(pos, static_cast<std::size_t>(length)), piece) &&
        !piece.empty()) {
      out += piece;
    } else {
      out += kReplacement;
    }
    pos += static_cast<std::size_t>(length);
  }
  return out;
}

std::optional<std::string> Utf8ToCp932(std::string_view utf8) {
  std::string out;
  if (!Encoder().Convert(utf8, out)) return std::nullopt;
  return out;
}

}  // namespace kavrel
