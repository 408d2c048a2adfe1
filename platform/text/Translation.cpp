#include "platform/text/Translation.h"

#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace kavrel {
namespace {

constexpr const char* kDomain = "kavrel";

// The first of LC_ALL, LC_MESSAGES and LANG that is set, as setlocale reads
// them; empty when none is.
std::string_view RequestedMessagesLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return {};
}

std::string ExecutableFolder() {
  char self[4096];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof self) return {};
  std::string path(self, static_cast<std::size_t>(length));
  return path.substr(0, path.rfind('/') + 1);
}

bool IsFolder(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

}  // namespace

void SetUpMessageLanguage() {
  if (std::setlocale(LC_MESSAGES, "") == nullptr &&
      std::setlocale(LC_MESSAGES, "C.UTF-8") != nullptr) {
    // The locale asked for is not installed. Under C.UTF-8 the language list
    // still counts, as it would under that locale; a locale that names
    // Japanese is honoured through it when the list is empty.
    const char* language = std::getenv("LANGUAGE");
    if (RequestedMessagesLocale().starts_with("ja") && (language == nullptr || *language == '\0'))
      ::setenv("LANGUAGE", "ja", 1);
  }
  const std::string executable_folder = ExecutableFolder();
  const std::string beside = executable_folder + KAVREL_LOCALE_FROM_BIN;
  const std::string folder =
      !executable_folder.empty() && IsFolder(beside) ? beside : std::string(KAVREL_LOCALE_DIR);
  ::bindtextdomain(kDomain, folder.c_str());
  ::bind_textdomain_codeset(kDomain, "UTF-8");
  // The C library's own messages (strerror) come in the same language; in
  // UTF-8 too, not as "?" under the C locale's character set.
  ::bind_textdomain_codeset("libc", "UTF-8");
}

const char* Tr(const char* english) { return ::dgettext(kDomain, english); }

std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
  const std::vector<std::string_view> list(values);
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      out += pattern[i];
      continue;
    }
    const char c = pattern[i + 1];
    if (c == '%') {
      out += '%';
      ++i;
    } else if (c == 's') {
      if (next < list.size()) out += list[next];
      ++next;
      ++i;
    } else if (c >= '1' && c <= '9' && i + 3 < pattern.size() && pattern[i + 2] == '$' &&
               pattern[i + 3] == 's') {
      const auto index = static_cast<std::size_t>(c - '1');
      if (index < list.size()) out += list[index];
      i += 3;
    } else {
      out += '%';
    }
  }
  return out;
}

}  // namespace kavrel
