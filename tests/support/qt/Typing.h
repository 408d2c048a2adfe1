// Typing into a widget as a keyboard would: one key press and release per
// character, with the character as the event's text (QTest's key clicks take
// ASCII only); and the input dialog's buttons clicked as a mouse would.
#pragma once

#include <QString>

class QDialog;
class QLineEdit;
class QWidget;

namespace kavrel {
class TInputDialog;
}  // namespace kavrel

namespace kavrel::test {

void Type(QWidget* widget, const QString& text);
void Type(QWidget* widget, const char* utf8);

// Replaces the field's text by typing: all of it selected and deleted, then
// `utf8` typed.
void Retype(QLineEdit* field, const char* utf8);
// Retypes the three fields of the input dialog.
void RetypeCase(TInputDialog& dialog, const char* spouse, const char* children,
                const char* property);
// Clicks control `id` (OK or Cancel) of a dialog made from a template with
// the mouse; a failure of the test when the dialog is no such dialog.
void Click(QDialog& dialog, int id);

}  // namespace kavrel::test
