// The About box, dialog "ABOUT" (resource 1).
#include "app/resources/Resources.h"

namespace kavrel {

const DialogTemplate& AboutTemplate() {
  // Built on the first call and kept until the program ends. The rows do not follow the reading
  // order: the third credit line (y 76) comes before the second (y 64), and their y values give
  // the order on the dialog.
  static const DialogTemplate about{
      "Kavrel\x82\xc9\x82\xc2\x82\xa2\x82\xc4",  // Kavrelについて
      120,
      36,
      104,
      111,
      "Tms Rmn",
      10,
      {
          {ControlKind::PushButton, 1, "&OK", 36, 90, 34, 14},
          {ControlKind::CentredStatic, -1, "Kavrel", 7, 5, 90, 10},
          {ControlKind::Icon, -1, "ICON_1", 43, 27, 21, 20},
          {ControlKind::CentredStatic, -1, "Japanese", 7, 50, 90, 10},         // first credit line
          {ControlKind::CentredStatic, -1, "simulator", 7, 76, 90, 10},        // third credit line
          {ControlKind::CentredStatic, -1, "inheritance tax", 7, 64, 90, 10},  // second
          {ControlKind::CentredStatic, -1, "Kavrel ver 0.2", 7, 16, 90, 10},
      }};
  return about;
}

}  // namespace kavrel
