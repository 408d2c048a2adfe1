// The drawing area's context menu. It stands apart from menu 200, which it
// leaves as it is.
#include "app/resources/Commands.h"
#include "app/resources/Resources.h"

namespace kavrel {

const std::vector<MenuItem>& DrawingAreaMenu() {
  static const std::vector<MenuItem> menu{
      {"\x95\x5c\x82\xf0\x83\x52\x83\x73\x81\x5b(&C)", CM_COPYTABLE},  // 表をコピー(&C)
      {"\x89\xe6\x91\x9c\x82\xc6\x82\xb5\x82\xc4\x95\xdb\x91\xb6(&S)...",
       CM_SAVEPICTURE},                       // 画像として保存(&S)...
      {"\x88\xF3\x8D\xFC(&P)...", CM_PRINT},  // 印刷(&P)...
      {"PDF\x82\xC6\x82\xB5\x82\xC4\x95\xDB\x91\xB6(&D)...", CM_SAVEPDF},  // PDFとして保存(&D)...
  };
  return menu;
}

}  // namespace kavrel
