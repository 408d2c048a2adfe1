// Message boxes in the classic style: text, caption, an icon and buttons by
// style, the Windows answer codes.
#pragma once

#include <string_view>

class QAbstractButton;
class QString;
class QWidget;

namespace kavrel {

constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_DEFBUTTON2 = 0x100;

// Shows a message box owned by `owner`, application-modal over it. Text and
// caption are always plain text (never markup). Buttons are "OK" for MB_OK
// and "はい(&Y)" / "いいえ(&N)" for MB_YESNO (Yes the default, No with
// MB_DEFBUTTON2), whatever translations are installed; the icon follows the
// style (none, Question for MB_ICONQUESTION, Warning for MB_ICONEXCLAMATION). Esc and the window's
// close button choose No in a Yes/No box and OK in an OK box. Runs through
// the modal seam and returns its answer code (0: no answer).
int MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style);
// The same with CP932 texts.
int MessageBox(QWidget* owner, std::string_view cp932_text, std::string_view cp932_caption,
               unsigned style);

// The answer code (IDOK, IDYES, IDNO) of a button of a box that MessageBox
// prepared; 0 for no button or any other button.
int MessageBoxAnswer(const QAbstractButton* button);

}  // namespace kavrel
