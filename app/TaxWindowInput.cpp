// TTaxWindow: the input command and its echo.
#include <cstring>
#include <string>
#include <string_view>

#include "app/TaxWindow.h"
#include "app/resources/Resources.h"
#include "case/ui/InputDialog.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Modal.h"

namespace kavrel {
namespace {

// A field's text up to its NUL, never past its array.
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  return std::string_view(field, strnlen(field, N));
}

}  // namespace

void TTaxWindow::CmInput() {
  if (ExecDialog(new TInputDialog(this, InputDataTemplate(), TaxCase)) != IDOK) return;
  ShowInputEcho();
  IsDirty = 1;
  IsNewFile = 1;
}

void TTaxWindow::ShowInputEcho() {
  std::string text = "\x94\x7A\x8B\xF4\x8E\xD2 = ";  // 配偶者 =
  text += FieldText(TaxCase.SpouseText);
  text += "\n\x8E\x71\x81\x40\x8B\x9F = ";  // 子　供 = (a full-width space)
  text += FieldText(TaxCase.ChildrenText);
  text += "\n\x8D\xE0\x8E\x59\x8A\x7A = ";  // 財産額 =
  text += FieldText(TaxCase.PropertyText);
  constexpr std::string_view kCaption = "\x93\xFC\x97\xCD\x8F\xEE\x95\xF1";  // 入力情報
  MessageBox(this, std::string_view(text), kCaption, MB_OK);
}

}  // namespace kavrel
