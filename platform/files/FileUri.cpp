/*
 * Reduces a URI list to one local path in three steps: the list is split into lines, the single
 * line left is cut down to its path, and the escapes are decoded last, so an encoded slash cannot
 * end the host. The pieces are views into the caller's buffer until decoding builds a new string.
 * A refusal at any step ends as an empty optional.
 */
#include "platform/files/FileUri.h"

#include <vector>

namespace kavrel {
namespace {

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

// Only `text` is folded to lower case, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// The URIs of the list, without comments, blank lines and line ends.
std::vector<std::string_view> Uris(std::string_view list) {
  std::vector<std::string_view> uris;
  while (!list.empty()) {
    const std::size_t end = list.find('\n');
    std::string_view line = list.substr(0, end);
    // A last line without a line end is still taken; the list then becomes empty, which ends the
    // loop.
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    uris.push_back(line);
  }
  return uris;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      bytes += text[i];
      continue;
    }
    // An escape needs three bytes from here: "%4" at the end leaves two and is refused.
    if (text.size() - i < 3) return std::nullopt;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // "%2F" gives 2 * 16 + 15 = 47, a slash. Decoded bytes are not looked at again, so "%2541"
    // becomes "%41".
    bytes += static_cast<char>(high * 16 + low);
    i += 2;
  }
  if (bytes.find('\0') != std::string::npos) return std::nullopt;
  return bytes;
}

// The path of a local "file:" URI, still percent-encoded.
std::optional<std::string_view> LocalPart(std::string_view uri) {
  constexpr std::string_view kScheme = "file:";
  if (!StartsWithNoCase(uri, kScheme)) return std::nullopt;
  std::string_view rest = uri.substr(kScheme.size());
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    constexpr std::string_view kLocalhost = "localhost";
    // The size is compared too, as the prefix alone would also accept "localhost2".
    if (!host.empty() && !(host.size() == kLocalhost.size() && StartsWithNoCase(host, kLocalhost)))
      return std::nullopt;
    // The slash itself stays: "localhost/tmp/a" becomes "/tmp/a".
    rest.remove_prefix(slash);
  }
  if (!rest.starts_with('/')) return std::nullopt;
  return rest;
}

}  // namespace

std::optional<std::string> SingleLocalPath(std::string_view uri_list) {
  const std::vector<std::string_view> uris = Uris(uri_list);
  if (uris.size() != 1) return std::nullopt;
  const std::optional<std::string_view> local = LocalPart(uris.front());
  if (!local) return std::nullopt;
  return PercentDecoded(*local);
}

}  // namespace kavrel
