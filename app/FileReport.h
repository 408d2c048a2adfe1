// What the window's commands that read or write files share: the messages
// that name a file, and the question before an output replaces one.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class QByteArray;
class QWidget;

namespace kavrel {

struct DialogTemplate;

// The rests of the file messages, after the path (CP932).
// "%s が\n見つかりません."
inline constexpr std::string_view kNotFound =
    " \x82\xAA\n\x8C\xA9\x82\xC2\x82\xA9\x82\xE8\x82\xDC\x82\xB9\x82\xF1.";
// "%s を\n読み込めません."
inline constexpr std::string_view kCannotRead =
    " \x82\xF0\n\x93\xC7\x82\xDD\x8D\x9E\x82\xDF\x82\xDC\x82\xB9\x82\xF1.";
// "%s を\n作成できません."
inline constexpr std::string_view kCannotCreate =
    " \x82\xF0\n\x8D\xEC\x90\xAC\x82\xC5\x82\xAB\x82\xDC\x82\xB9\x82\xF1.";
// "%s は既に存在します。\n置き換えますか?"
inline constexpr std::string_view kAlreadyExists =
    " \x82\xCD\x8A\xF9\x82\xC9\x91\xB6\x8D\xDD\x82\xB5\x82\xDC\x82\xB7\x81\x42\n"
    "\x92\x75\x82\xAB\x8A\xB7\x82\xA6\x82\xDC\x82\xB7\x82\xA9?";

// A file message owned by `owner` with the exclamation icon: the path as
// PathForDisplay shows it (in one line), then `rest` (CP932), under
// `caption` (CP932).
void ReportFile(QWidget* owner, const std::string& path, std::string_view rest,
                std::string_view caption);

// Whether writing an output to `path` would replace something: true when
// the path names any entry (a dangling symbolic link too), false when it
// names nothing or cannot be looked at (the write then tells why).
bool OutputWouldReplace(const std::string& path);

// For an output that replaces only on consent (the pictures and PDFs, not
// the case file): true at once when nothing is at `path`, else only on Yes
// to the question (kAlreadyExists under `caption`, No the default).
bool MayReplaceOutput(QWidget* owner, const std::string& path, std::string_view caption);

// The save command of an output the window makes (the picture, the PDF):
// the save dialog of `dialog_template` started on `pattern`, the question
// before replacing, then the bytes `make` gives written through SafeWrite.
// Bytes that cannot be made (empty) or a write that fails are told as
// kCannotCreate under the dialog's caption; a cancel or a No writes nothing.
void SaveOutput(QWidget* owner, const DialogTemplate& dialog_template, const char* pattern,
                const std::function<QByteArray()>& make);

}  // namespace kavrel
