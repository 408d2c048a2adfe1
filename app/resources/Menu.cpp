// Menu 200: the main window's menu bar.
#include "app/resources/Commands.h"
#include "app/resources/Resources.h"

namespace kavrel {

const std::vector<MenuPopup>& MainMenu() {
  static const std::vector<MenuPopup> menu{
      {"\xcc\xa7\xb2\xd9(&F)",  // ﾌｧｲﾙ(&F)
       false,
       {
           {"\x90\x56\x8b\x4b\x8d\xec\x90\xac(&N)", CM_FILENEW},     // 新規作成(&N)
           {"\x83\x49\x81\x5b\x83\x76\x83\x93(&O)", CM_FILEOPEN},    // オープン(&O)
           {"\x95\xdb\x8a\xc7(&S)", CM_FILESAVE},                    // 保管(&S)
           {"\x90\x56\x8b\x4b\x95\xdb\x8a\xc7(&A)", CM_FILESAVEAS},  // 新規保管(&A)
           {nullptr, 0},                                             // separator
           {"\x8f\x49\x97\xb9(&X)", CM_EXIT},                        // 終了(&X)
       }},
      {"\x93\xfc\x97\xcd(&I)",  // 入力(&I)
       false,
       {
           {"\x91\x4f\x92\xf1\x8f\xf0\x8c\x8f(&E)", CM_INPUT},  // 前提条件(&E)
       }},
      {"\x8a\x6d\x94\x46(&D)",  // 確認(&D)
       false,
       {
           {"\x8c\x76\x8e\x5a\x8c\x8b\x89\xca(&W)", CM_RESULT},  // 計算結果(&W)
       }},
      {"\xb8\xde\xd7\xcc(&G)",  // ｸﾞﾗﾌ(&G)
       false,
       {
           {"\x91\x8d\x8d\x87\x83\x4f\x83\x89\x83\x74(&T)", CM_GRAPH},  // 総合グラフ(&T)
       }},
      {"\xcd\xd9\xcc\xdf(&H)",  // ﾍﾙﾌﾟ(&H)
       true,
       {
           {"Kavrel\x82\xc9\x82\xc2\x82\xa2\x82\xc4(&A)", CM_ABOUT},  // Kavrelについて(&A)
       }},
  };
  return menu;
}

}  // namespace kavrel
