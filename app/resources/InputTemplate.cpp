// The input dialog, dialog "INPUTDATA" (resource 2).
#include "app/resources/Resources.h"

namespace kavrel {

const DialogTemplate& InputDataTemplate() {
  static const DialogTemplate input{
      "\x91\x4F\x92\xF1\x8F\xF0\x8C\x8F\x93\xFC\x97\xCD",  // 前提条件入力
      61,
      33,
      192,
      97,
      nullptr,  // the system font
      0,
      {
          // &H 配偶者　有り=1, 無し=0 (a full-width space before 有り)
          {ControlKind::Static, 100,
           "&H \x94\x7A\x8B\xF4\x8E\xD2\x81\x40\x97\x4C\x82\xE8=1, \x96\xB3\x82\xB5=0", 12, 14, 99,
           8},
          {ControlKind::Edit, 101, nullptr, 120, 13, 58, 12},
          // &K 子供の人数
          {ControlKind::Static, 104, "&K \x8E\x71\x8B\x9F\x82\xCC\x90\x6C\x90\x94", 12, 38, 67, 8},
          {ControlKind::Edit, 105, nullptr, 120, 36, 58, 12},
          // &S 取得財産の価額    (千円) (four spaces before the unit)
          {ControlKind::Static, 106,
           "&S \x8E\xE6\x93\xBE\x8D\xE0\x8E\x59\x82\xCC\x89\xBF\x8A\x7A    (\x90\xE7\x89\x7E)", 12,
           60, 106, 8},
          {ControlKind::Edit, 107, nullptr, 120, 58, 58, 12},
          {ControlKind::DefaultPushButton, 1, "&OK", 53, 79, 36, 14},
          {ControlKind::PushButton, 2, "&Cancel", 101, 79, 36, 14},
      }};
  return input;
}

}  // namespace kavrel
