// The main window's title and the captions made of it.
#pragma once

#include <string>
#include <string_view>

namespace kavrel {

// "相続税額" (CP932): the title the application gives the main window, and
// the start of every caption the window shows.
inline constexpr char kMainTitle[] = "\x91\x8a\x91\xb1\x90\xc5\x8a\x7a";

// The caption for what the window shows (`shown`, CP932): the title, ": ",
// then `shown`, as in "相続税額: [無題]". MainCaption({}) is the part before
// what is shown.
inline std::string MainCaption(std::string_view shown) {
  std::string caption = kMainTitle;
  caption += ": ";
  caption += shown;
  return caption;
}

}  // namespace kavrel
