// The command table against menu 200, the drawing area's menu and the
// window's actions: every item reaches a handler, every command has exactly
// one item in one of the menus, and the numbers and the actions' names stay
// what they are.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <QAction>

#include "app/CommandTable.h"
#include "app/TaxWindow.h"
#include "app/resources/Resources.h"

namespace kavrel {
namespace {

TEST(CommandTable, EveryMenuItemHasACommandAndEveryCommandOneItem) {
  std::vector<MenuItem> items = DrawingAreaMenu();
  for (const MenuPopup& popup : MainMenu())
    items.insert(items.end(), popup.Items.begin(), popup.Items.end());
  std::map<int, int> items_of;  // command number -> menu items that carry it
  for (const MenuItem& item : items) {
    if (item.Text == nullptr) {
      EXPECT_EQ(item.Command, 0) << "a separator carries no command";
      continue;
    }
    const WindowCommand* command = FindWindowCommand(item.Command);
    ASSERT_NE(command, nullptr) << item.Command << " has no row in the command table";
    EXPECT_NE(command->Handler, nullptr) << command->Name;
    ++items_of[item.Command];
  }
  for (const WindowCommand& command : WindowCommands()) {
    EXPECT_EQ(items_of[command.Number], 1) << command.Name;
  }
  EXPECT_EQ(items_of.size(), WindowCommands().size());
}

TEST(CommandTable, NumbersAndActionNamesAreTheCommandsOwn) {
  const std::map<int, std::string> expected{
      {24329, "CM_FILENEW"},    {24330, "CM_FILEOPEN"},  {24333, "CM_FILESAVE"},
      {24334, "CM_FILESAVEAS"}, {24340, "CM_EXIT"},      {201, "CM_INPUT"},
      {202, "CM_RESULT"},       {203, "CM_ABOUT"},       {204, "CM_GRAPH"},
      {301, "CM_COPYTABLE"},    {302, "CM_SAVEPICTURE"}, {303, "CM_PRINT"},
      {304, "CM_SAVEPDF"},
  };
  TTaxWindow window(nullptr, "");
  std::map<int, std::string> table;
  for (const WindowCommand& command : WindowCommands()) {
    table[command.Number] = command.Name;
    QAction* action = window.ActionFor(command.Number);
    ASSERT_NE(action, nullptr) << command.Name;
    EXPECT_EQ(action->objectName().toStdString(), command.Name);
  }
  EXPECT_EQ(table, expected);
}

}  // namespace
}  // namespace kavrel
