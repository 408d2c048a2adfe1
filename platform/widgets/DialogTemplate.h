// A dialog template as data: caption, geometry in dialog units, font and
// the controls in template order (which is also the tab order).
#pragma once

#include <vector>

namespace kavrel {

enum class ControlKind {
  Static,
  CentredStatic,
  Edit,
  PushButton,
  DefaultPushButton,
  Icon,
  ListBox
};

struct DialogControl {
  ControlKind Kind;
  int Id;
  const char* Text;  // CP932; the icon's resource name for an Icon; nullptr: none
  int X, Y, W, H;    // dialog units
};

struct DialogTemplate {
  const char* Caption;   // CP932
  int X, Y, W, H;        // dialog units
  const char* FontName;  // nullptr: the system font (8 × 16 cells)
  int FontPoints;
  std::vector<DialogControl> Controls;
};

}  // namespace kavrel
