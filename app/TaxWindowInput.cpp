// TTaxWindow: the input command and its echo.
#include <string>
#include <string_view>

#include "app/TaxWindow.h"
#include "app/resources/Resources.h"
#include "case/ui/InputDialog.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Modal.h"

namespace kavrel {

// Edits TaxCase in a dialog and, on OK, echoes its three fields in a message box. Cancel skips the
// echo and the flags. Results already computed stay until CmResult runs again.
void TTaxWindow::CmInput() {
  if (ExecDialog(new TInputDialog(this, InputDataTemplate(), TaxCase)) != IDOK) return;
  ShowInputEcho();
  IsDirty = 1;
  close_approved_ = false;
  // Makes CmFileSave ask for a path, even when the case was read from a file.
  IsNewFile = 1;
}

void TTaxWindow::ShowInputEcho() {
  std::string text = "\x94\x7A\x8B\xF4\x8E\xD2 = ";  // 配偶者 =
  text += TaxCaseFieldText(TaxCase, 0);
  text += "\n\x8E\x71\x81\x40\x8B\x9F = ";  // 子　供 = (a full-width space)
  text += TaxCaseFieldText(TaxCase, 1);
  text += "\n\x8D\xE0\x8E\x59\x8A\x7A = ";  // 財産額 =
  text += TaxCaseFieldText(TaxCase, 2);
  constexpr std::string_view kCaption = "\x93\xFC\x97\xCD\x8F\xEE\x95\xF1";  // 入力情報
  MessageBox(this, std::string_view(text), kCaption, MB_OK);
}

}  // namespace kavrel
