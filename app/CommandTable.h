// The main window's command table: for each command its number, its
// constant's name and its handler, made from the rows of
// app/resources/Commands.h. Dispatch and the names of the menu's actions both
// come from here.
#pragma once

#include <span>

namespace kavrel {

class TTaxWindow;

struct WindowCommand {
  int Number;                     // never 0, which marks a separator in the menu
  const char* Name;               // the constant's name, "CM_FILENEW"; its action's object name
  void (TTaxWindow::*Handler)();  // run by TTaxWindow::Dispatch
};

// Every command, in the order of the rows; no two share a number.
std::span<const WindowCommand> WindowCommands();

// The command with `number`, or nullptr when there is none.
const WindowCommand* FindWindowCommand(int number);

}  // namespace kavrel
