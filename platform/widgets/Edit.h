// A single-line edit control that holds at most a given number of CP932
// bytes, as the classic edit control limited by EM_LIMITTEXT did.
//
// Counting: a double-byte character counts 2 bytes, ASCII and half-width
// katakana 1. The field holds whole characters only.
//
// Entry: every way text arrives (typing, paste by key, menu or middle
// button, drop, an input method's commit) inserts the longest leading run of
// the arriving text that fits the free bytes and stops at the first
// character that does not fit, has no CP932 code, or is a control character
// (so a pasted line break ends the paste, as in a single-line edit control).
// When nothing of it fits the edit is refused as a whole: the text and the
// selection stay as they were. An input method's pre-edit text is left
// alone; only its commit is limited.
//
// Bytes that do not decode: SetCp932Text shows such a character as U+FFFD.
// While the field's text is still the one it was set to, Cp932Text gives back
// the very bytes it was set from, so a text read from a case file survives a
// dialog untouched byte for byte (also a code that decodes but would encode
// differently). Once the text differs, Cp932Text encodes the text shown and
// a character that did not decode has no bytes: it is dropped, and it takes
// no room in the limit while the user edits.
#pragma once

#include <string>
#include <string_view>

#include <QLineEdit>

namespace kavrel {

class TEdit : public QLineEdit {
  Q_OBJECT
 public:
  // `limit`: the most CP932 bytes the field holds (at least 0).
  TEdit(QWidget* parent, int limit);
  ~TEdit() override;

  int Limit() const { return limit_; }

  // The field's text as CP932 bytes, at most Limit() of them.
  std::string Cp932Text() const;
  // Shows `cp932`, cut at whole characters to Limit() bytes.
  void SetCp932Text(std::string_view cp932);

  // The CP932 bytes that `text` needs under the counting above.
  static int Cp932Length(QStringView text);
  // How many UTF-16 units of `text`, from its start, form the longest run of
  // whole characters that can be entered within `budget` bytes.
  static qsizetype FittingRun(QStringView text, int budget);

 protected:
  void inputMethodEvent(QInputMethodEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  class LimitValidator;
  friend class LimitValidator;

  // The bytes free for an insertion that replaces `replaced` UTF-16 units
  // from `start` (the selection, an input method's replacement).
  int FreeBytes(qsizetype start, qsizetype replaced) const;
  void InsertFitting(const QString& text);

  int limit_;
  LimitValidator* validator_;
  std::string set_bytes_;  // what SetCp932Text was given (cut to the limit)
  QString set_text_;       // and what it showed
};

}  // namespace kavrel
