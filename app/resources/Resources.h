// The program's resources as data: the main menu, the dialog templates and
// the icon. All texts are CP932 bytes, NUL-terminated; each resource is read
// from here alone.
#pragma once

#include <vector>

#include "platform/widgets/DialogTemplate.h"

namespace kavrel {

// Menu 200.
struct MenuItem {
  const char* Text;  // nullptr for a separator
  int Command;       // 0 for a separator
};

struct MenuPopup {
  const char* Text;
  bool Help;  // stands at the right end of the menu bar
  std::vector<MenuItem> Items;
};

const std::vector<MenuPopup>& MainMenu();

// The drawing area's context menu: copy the table, save the picture, print,
// save the PDF.
const std::vector<MenuItem>& DrawingAreaMenu();

// "ABOUT", "INPUTDATA"; the file dialogs by their numbers.
const DialogTemplate& AboutTemplate();
const DialogTemplate& InputDataTemplate();
const DialogTemplate& FileOpenTemplate();  // 32512
const DialogTemplate& FileSaveTemplate();  // 32513
// The save dialog of the picture: the controls of 32513 under the caption
// "画像として保存", which also heads the message of a save that failed.
const DialogTemplate& PictureSaveTemplate();
// The PDF's save dialog, the same under "PDFとして保存".
const DialogTemplate& PdfSaveTemplate();

// The Qt resource path of the icon "ICON_1" (32 × 32, 16 colours).
constexpr const char* kIconResource = ":/kavrel/icon_1.png";

}  // namespace kavrel
