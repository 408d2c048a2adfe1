/*
 * Drives widgets with synthetic input delivered synchronously, so a widget has handled each key
 * before the next is sent. Text is cut into whole characters and each is sent as a press and a
 * release; replacing a field's text clears it first and then goes through the same path, and
 * filling in a case does that for each field in index order. Mouse clicks are separate and need a
 * dialog whose controls can be looked up by id.
 */
#include "tests/support/qt/Typing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "case/ui/InputDialog.h"
#include "platform/widgets/Edit.h"
#include "tests/support/qt/QtStrings.h"

namespace kavrel::test {

void Type(QWidget* widget, const QString& text) {
  for (qsizetype pos = 0; pos < text.size();) {
    // A character outside the basic plane, such as U+1F600, is two UTF-16 units and must travel in
    // one event. A lone surrogate counts as one unit, so the loop still advances.
    const qsizetype units =
        text[pos].isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate() ? 2
                                                                                               : 1;
    const QString character = text.mid(pos, units);
    const char16_t c = character[0].unicode();
    // Only digits and small letters get a key code of their own, '7' giving Key_0 + 7; for other
    // characters the event's text alone says what was typed.
    const int key = c >= u'0' && c <= u'9'   ? Qt::Key_0 + (c - u'0')
                    : c >= u'a' && c <= u'z' ? Qt::Key_A + (c - u'a')
                                             : Qt::Key_unknown;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, character);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, character);
    QApplication::sendEvent(widget, &release);
    pos += units;
  }
}

void Type(QWidget* widget, const char* utf8) { Type(widget, U(utf8)); }

void Retype(QLineEdit* field, const char* utf8) {
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  Type(field, utf8);
}

void RetypeCase(TInputDialog& dialog, const char* spouse, const char* children,
                const char* property) {
  // The order must match the dialog's field indices: 0 spouse, 1 children, 2 property.
  const char* texts[kTaxCaseFields] = {spouse, children, property};
  for (int i = 0; i < kTaxCaseFields; ++i) Retype(dialog.Field(i), texts[i]);
}

void Click(QDialog& dialog, int id) {
  auto* from_template = dynamic_cast<TDialog*>(&dialog);
  if (from_template == nullptr) {
    ADD_FAILURE() << "the dialog was not made from a template";
    return;
  }
  QTest::mouseClick(from_template->Control(id), Qt::LeftButton);
}

}  // namespace kavrel::test
