/*
 * Expands the command rows into one constant array, checks its numbers at compile time and
 * searches it from the front. The span and the pointers handed out refer to that array, so they
 * stay valid.
 */
#include "app/CommandTable.h"

#include <algorithm>
#include <iterator>

#include "app/TaxWindow.h"
#include "app/resources/Commands.h"

namespace kavrel {
namespace {

#define KAVREL_COMMAND_ROW(constant, number, handler) \
  WindowCommand{constant, #constant, &TTaxWindow::handler},
constexpr WindowCommand kCommands[] = {KAVREL_COMMANDS(KAVREL_COMMAND_ROW)};
#undef KAVREL_COMMAND_ROW

// Compares each row only with the rows after it, which meets every pair once; a failure stops the
// build.
constexpr bool NumbersAreDistinctAndNotZero() {
  for (auto row = std::begin(kCommands); row != std::end(kCommands); ++row) {
    if (row->Number == 0) return false;
    for (auto other = std::next(row); other != std::end(kCommands); ++other) {
      if (other->Number == row->Number) return false;
    }
  }
  return true;
}
static_assert(NumbersAreDistinctAndNotZero(),
              "every command needs a number of its own, and 0 marks a separator");

}  // namespace

std::span<const WindowCommand> WindowCommands() { return kCommands; }

const WindowCommand* FindWindowCommand(int number) {
  const auto row =
      std::find_if(std::begin(kCommands), std::end(kCommands),
                   [number](const WindowCommand& command) { return command.Number == number; });
  return row != std::end(kCommands) ? row : nullptr;
}

}  // namespace kavrel
