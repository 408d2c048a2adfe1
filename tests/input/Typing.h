// Typing into a widget as a keyboard would: one key press and release per
// character, with the character as the event's text (QTest's key clicks take
// ASCII only).
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>

namespace kavrel::test {

inline void Type(QWidget* widget, const QString& text) {
  for (qsizetype pos = 0; pos < text.size();) {
    const qsizetype units =
        text[pos].isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate() ? 2
                                                                                               : 1;
    const QString character = text.mid(pos, units);
    const char16_t c = character[0].unicode();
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

inline void Type(QWidget* widget, const char* utf8) { Type(widget, QString::fromUtf8(utf8)); }

}  // namespace kavrel::test
