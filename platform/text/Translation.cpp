#include "platform/text/Translation.h"

#include <libintl.h>
#include <unistd.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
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

// A compiled catalogue (a .mo file) read whole, for where the C library
// will not look one up: its table of sorted original texts, searched by
// halves, and the translation beside each.
class Catalogue {
 public:
  bool Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const std::uint32_t magic = Word(0);
    swapped_ = magic == 0xde120495;
    if (magic != 0x950412de && !swapped_) return Fail();
    count_ = Word(8);
    originals_ = Word(12);
    translations_ = Word(16);
    if (!Fits(originals_, count_) || !Fits(translations_, count_)) return Fail();
    return true;
  }

  // The translation of `text`, or nullptr.
  const char* Find(const char* text) const {
    std::uint32_t low = 0, high = count_;
    while (low < high) {
      const std::uint32_t middle = low + (high - low) / 2;
      const char* original = Text(originals_, middle);
      if (original == nullptr) return nullptr;
      const int order = std::strcmp(text, original);
      if (order == 0) return Text(translations_, middle);
      if (order < 0)
        high = middle;
      else
        low = middle + 1;
    }
    return nullptr;
  }

 private:
  bool Fail() {
    bytes_.clear();
    count_ = 0;
    return false;
  }
  std::uint32_t Word(std::size_t at) const {
    if (at + 4 > bytes_.size()) return 0;
    std::uint32_t word;
    std::memcpy(&word, bytes_.data() + at, 4);
    return swapped_ ? __builtin_bswap32(word) : word;
  }
  bool Fits(std::uint32_t table, std::uint32_t entries) const {
    return table <= bytes_.size() && entries <= (bytes_.size() - table) / 8;
  }
  // Entry `index` of a table of (length, offset) pairs: a text with its NUL
  // inside the file, or nullptr.
  const char* Text(std::uint32_t table, std::uint32_t index) const {
    const std::uint32_t length = Word(table + index * std::size_t{8});
    const std::uint32_t offset = Word(table + index * std::size_t{8} + 4);
    if (offset > bytes_.size() || length >= bytes_.size() - offset) return nullptr;
    if (bytes_[offset + length] != '\0') return nullptr;
    return bytes_.data() + offset;
  }

  std::vector<char> bytes_;
  bool swapped_ = false;
  std::uint32_t count_ = 0, originals_ = 0, translations_ = 0;
};

Catalogue& OwnCatalogue() {
  static Catalogue catalogue;
  return catalogue;
}
bool own_catalogue_loaded = false;

// Whether the messages locale in effect is C (or POSIX, or C.UTF-8), under
// which newer C libraries (Debian 13's among them) look up no catalogue and
// pass over LANGUAGE.
bool MessagesLocaleIsC() {
  const char* name = std::setlocale(LC_MESSAGES, nullptr);
  if (name == nullptr) return true;
  const std::string_view locale = name;
  return locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

// The first language that LANGUAGE lists, else the requested locale's.
std::string FirstLanguage() {
  const char* list = std::getenv("LANGUAGE");
  std::string_view first = list != nullptr ? list : "";
  first = first.substr(0, first.find(':'));
  if (first.empty()) first = RequestedMessagesLocale();
  return std::string(first.substr(0, first.find_first_of("_.@")));
}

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
  // Japanese asked for under a C locale (LC_ALL=C.UTF-8 LANGUAGE=ja, or
  // ja_JP.UTF-8 not installed): C libraries that pass over LANGUAGE there
  // would answer in English, so the catalogue is read here instead. Plain C
  // and POSIX keep English, as the C library gives them.
  const char* locale = std::setlocale(LC_MESSAGES, nullptr);
  const bool plain_c =
      locale != nullptr && (std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0);
  if (MessagesLocaleIsC() && !plain_c && FirstLanguage() == "ja")
    own_catalogue_loaded = OwnCatalogue().Load(folder + "/ja/LC_MESSAGES/" + kDomain + ".mo");
  ::bind_textdomain_codeset(kDomain, "UTF-8");
  // The C library's own messages (strerror) come in the same language; in
  // UTF-8 too, not as "?" under the C locale's character set.
  ::bind_textdomain_codeset("libc", "UTF-8");
}

const char* Tr(const char* english) {
  if (own_catalogue_loaded) {
    const char* translation = OwnCatalogue().Find(english);
    return translation != nullptr && *translation != '\0' ? translation : english;
  }
  return ::dgettext(kDomain, english);
}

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
