// The file dialogs: 32512 (open) and 32513 (save), both in the system font
// at 12 points. The save dialog has no file list; the picture's save dialog
// is 32513 under a caption of its own.
#include "app/resources/Resources.h"

namespace kavrel {

namespace {

// The half-width kana take one byte each and the kanji two: CC A7 B2 D9 is four characters, 96 BC
// is one. A \x escape takes in every hex digit that follows it, so a digit or a letter A to F
// typed right after such a byte would change it; here "(" ends the escape.
constexpr const char* kFileNameLabel = "\xCC\xA7\xB2\xD9\x96\xBC(&N):";  // ﾌｧｲﾙ名(&N):
// Has no & letter, since it names the static text 4094, which takes no input; the other labels
// stand before an edit or a list.
constexpr const char* kDirectoryLabel = "\xC3\xDE\xA8\xDA\xB8\xC4\xD8\x96\xBC:";  // ﾃﾞｨﾚｸﾄﾘ名:
constexpr const char* kFileListLabel = "\xCC\xA7\xB2\xD9\x88\xEA\x97\x97(&F):";  // ﾌｧｲﾙ一覧(&F):
constexpr const char* kDirectoryListLabel =  // ﾃﾞｨﾚｸﾄﾘ一覧(&D):
    "\xC3\xDE\xA8\xDA\xB8\xC4\xD8\x88\xEA\x97\x97(&D):";

// The save dialog (32513) under `caption`.
DialogTemplate SaveTemplate(const char* caption) {
  // The frame is that of the open dialog, 202 by 130, but the directory list 4092 stands in the
  // left column (x 6), where the open dialog has its file list 4093. A control changed here
  // changes in each dialog made by this function.
  return DialogTemplate{caption,
                        20,
                        24,
                        202,
                        130,
                        nullptr,  // "System"
                        12,
                        {
                            {ControlKind::Static, -1, kFileNameLabel, 6, 8, 42, 10},
                            {ControlKind::Edit, 4095, nullptr, 48, 6, 92, 12},
                            {ControlKind::Static, -1, kDirectoryLabel, 6, 20, 42, 10},
                            {ControlKind::Static, 4094, nullptr, 48, 20, 92, 10},
                            {ControlKind::Static, -1, kDirectoryListLabel, 6, 32, 64, 10},
                            {ControlKind::ListBox, 4092, nullptr, 6, 44, 64, 82},
                            {ControlKind::DefaultPushButton, 1, "&OK", 146, 5, 50, 14},
                            {ControlKind::PushButton, 2, "&Cancel", 146, 23, 50, 14},
                        }};
}

}  // namespace

const DialogTemplate& FileOpenTemplate() {
  // Two lists stand side by side: files from x 6 to 70, directories from x 76 to 140, then the
  // buttons from x 146.
  static const DialogTemplate open{
      "\xCC\xA7\xB2\xD9:\xB5\xB0\xCC\xDF\xDD",  // ﾌｧｲﾙ:ｵｰﾌﾟﾝ
      20,
      24,
      202,
      130,
      nullptr,  // "System"
      12,
      {
          {ControlKind::Static, -1, kFileNameLabel, 6, 8, 42, 10},
          {ControlKind::Edit, 4095, nullptr, 48, 6, 92, 12},
          {ControlKind::Static, -1, kDirectoryLabel, 6, 20, 42, 10},
          {ControlKind::Static, 4094, nullptr, 48, 20, 92, 10},
          {ControlKind::Static, -1, kFileListLabel, 6, 32, 64, 10},
          {ControlKind::ListBox, 4093, nullptr, 6, 44, 64, 82},
          {ControlKind::Static, -1, kDirectoryListLabel, 76, 32, 64, 10},
          {ControlKind::ListBox, 4092, nullptr, 76, 44, 64, 82},
          {ControlKind::DefaultPushButton, 1, "&OK", 146, 5, 50, 14},
          {ControlKind::PushButton, 2, "&Cancel", 146, 23, 50, 14},
      }};
  return open;
}

const DialogTemplate& FileSaveTemplate() {
  static const DialogTemplate save =
      SaveTemplate("\xCC\xA7\xB2\xD9:\x90\x56\x8B\x4B\x95\xDB\x8A\xC7");  // ﾌｧｲﾙ:新規保管
  return save;
}

const DialogTemplate& PictureSaveTemplate() {
  // A static object of its own, filled once on the first call, so the picture's caption never
  // touches the template of FileSaveTemplate.
  static const DialogTemplate save =
      SaveTemplate("\x89\xe6\x91\x9c\x82\xc6\x82\xb5\x82\xc4\x95\xdb\x91\xb6");  // 画像として保存
  return save;
}

const DialogTemplate& PdfSaveTemplate() {
  static const DialogTemplate save =
      SaveTemplate("PDF\x82\xC6\x82\xB5\x82\xC4\x95\xDB\x91\xB6");  // PDFとして保存
  return save;
}

}  // namespace kavrel
