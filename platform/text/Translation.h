// The language of the terminal texts (help, usage errors, messages on
// standard error and in the calculator's rows): English, or the language of
// the catalogue "kavrel" (gettext) that the messages locale asks for.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace kavrel {

// Chooses the language before the first text is translated: the messages
// locale of the environment (LC_ALL, LC_MESSAGES, LANG), or the list in
// LANGUAGE under any locale but C and POSIX. A locale that is not installed
// counts as C.UTF-8, so LANGUAGE still applies; one that names Japanese
// (LANG=ja_JP.UTF-8 without it) still asks for Japanese. Under a C.UTF-8
// locale, where newer C libraries pass over LANGUAGE, the Japanese
// catalogue is read and searched here rather than by the C library. The catalogue is the one beside
// the program (share/locale seen from its bin/, in the build tree as under any prefix), else the
// one of the installation prefix. Translations come as UTF-8 whatever the locale's character set;
// the other locale categories are left as they are.
void SetUpMessageLanguage();

// The translation of `english` (UTF-8), or `english` itself.
const char* Tr(const char* english);

// `pattern` with each "%s" replaced by the next of `values` and "%%" by
// "%"; a translation may take the values out of order as "%1$s", "%2$s".
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// Marks a text for translation where it cannot be translated yet (a table).
#define KAVREL_TR_NOOP(text) text

}  // namespace kavrel
