#pragma once
// What the menus and toolbars offer: one entry per command with its text
// (the accelerator letter after "&"), icon file and shortcut, and the order
// of the menus, the main toolbar and the tag toolbar.
#include <QKeySequence>
#include <QString>
#include <vector>

namespace orx {

struct CommandInfo {
  int id = 0;
  QString text;
  QString icon;  // file name under images/Toolbar/, empty for none
  QKeySequence shortcut;
  bool checkable = false;
  QString tip;   // status-bar prompt, empty for the text
};

// A menu of the menu bar, or a submenu: commands in order, 0 for a
// separator, a negative value for a submenu (its index in `submenus`).
struct MenuInfo {
  QString title;
  std::vector<int> items;
};

struct MenuLayout {
  std::vector<MenuInfo> menus;
  std::vector<MenuInfo> submenus;
};

// Every command the frame makes an action for.
const std::vector<CommandInfo>& AllCommands();
const CommandInfo* FindCommand(int id);
const MenuLayout& MainMenuLayout();
// 16 x 16 buttons, 0 for a separator.
const std::vector<int>& MainToolbarCommands();
// Selection and the fifteen tag tools, in the Tag menu's order.
const std::vector<int>& TagToolbarCommands();
// The canvas popup (menu 103, first submenu) and the list popup (210).
const std::vector<int>& CanvasPopupCommands();
const std::vector<int>& ScreenListPopupCommands();
// The menu command of a tag kind's tool (0 to 14).
int ToolCommandOfKind(int kind);

}  // namespace orx
