/*
 * Keeps a line edit within a byte limit while Qt edits UTF-16 text. FittingRun holds the entry
 * rule, and the paths into the field share it: the paste key and an input method's commit are cut
 * before QLineEdit sees them, and the validator checks the changes QLineEdit makes by itself.
 * SetCp932Text bypasses the check between Reset and EndReset and remembers both the bytes and the
 * text they produced. Cp932Text compares the shown text with that pair to choose between the
 * stored bytes and a fresh encoding.
 */
#include "platform/widgets/Edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QSet>
#include <QValidator>

#include "platform/paint/QtText.h"
#include "platform/text/Cp932.h"

namespace kavrel {
namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Covers the C0 range, DEL and the C1 range 0x80 to 0x9F.
bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

// The length in UTF-16 units of the character at text[pos].
qsizetype UnitsAt(QStringView text, qsizetype pos) {
  // An unpaired surrogate counts as one unit, so loops that step by this length keep moving
  // forward.
  if (pos + 1 < text.size() && text[pos].isHighSurrogate() && text[pos + 1].isLowSurrogate())
    return 2;
  return 1;
}

char32_t CodeAt(QStringView text, qsizetype pos) {
  if (UnitsAt(text, pos) == 2) return QChar::surrogateToUcs4(text[pos], text[pos + 1]);
  return text[pos].unicode();
}

// The CP932 bytes of one character; empty when it has none.
std::string EncodeCharacter(QStringView character) {
  if (character.size() == 1 && character[0].unicode() < 0x80)
    return std::string(1, static_cast<char>(character[0].unicode()));
  // U+FFFD marks bytes that did not decode, so it is given none before the converter is asked.
  if (CodeAt(character, 0) == kReplacementCharacter) return {};
  return ToCp932(character.toString()).value_or(std::string());
}

}  // namespace

// Holds every change of the text to the byte limit (see the header): the
// change is found by comparing the text before it with the text after it,
// anchored at the cursor, which stands after the inserted text.
class TEdit::LimitValidator : public QValidator {
 public:
  explicit LimitValidator(TEdit& edit) : QValidator(&edit), edit_(edit) {}

  // Makes `text` the field's text with no check: the programmatic set.
  void Reset(const QString& text) {
    previous_ = text;
    held_.clear();
    held_.insert(text);
    // A set text may hold U+FFFD, which FittingRun would refuse, so validate accepts whatever
    // comes until EndReset.
    trusted_ = true;
  }
  void EndReset() { trusted_ = false; }

  State validate(QString& input, int& pos) const override {
    if (trusted_ || input == previous_) return Accept(input);
    // Undo and redo bring back a text the field held before.
    if (held_.contains(input) && Cp932Length(input) <= edit_.limit_) return Accept(input);
    const qsizetype tail = input.size() - pos;
    // The text after the cursor must be an unchanged end of the previous text; otherwise the
    // inserted part cannot be located and the change is refused.
    if (pos < 0 || tail < 0 || tail > previous_.size() ||
        QStringView(previous_).right(tail).compare(QStringView(input).mid(pos)) != 0)
      return Invalid;
    const QStringView old_head = QStringView(previous_).left(previous_.size() - tail);
    const QStringView new_head = QStringView(input).left(pos);
    qsizetype common = 0;
    while (common < old_head.size() && common < new_head.size() &&
           old_head[common] == new_head[common])
      ++common;
    // Two characters can share a high surrogate; stepping back keeps the pair whole in the
    // inserted part.
    if (common > 0 && new_head[common - 1].isHighSurrogate()) --common;
    const QStringView inserted = new_head.mid(common);
    const QStringView after = QStringView(input).mid(pos);
    // Counts just the text that stays, so a replaced selection gives its bytes back. With limit 5,
    // pasting "cd" into "ab|XY" leaves 5 - 2 - 2 = 1, and the field becomes "abcXY" with the
    // cursor at 3.
    const int budget = edit_.limit_ - Cp932Length(new_head.left(common)) - Cp932Length(after);
    const qsizetype run = FittingRun(inserted, budget);
    // This test comes first because a pure deletion inserts nothing: its run is 0 and equals the
    // size, so it is accepted.
    if (run == inserted.size()) return Accept(input);
    if (run == 0) return Invalid;
    // Built apart from input, because the views still point into input until it is assigned.
    QString result = new_head.left(common).toString();
    result.append(inserted.left(run)).append(after);
    input = result;
    pos = static_cast<int>(common + run);
    return Accept(input);
  }

 private:
  State Accept(const QString& input) const {
    previous_ = input;
    held_.insert(input);
    return Acceptable;
  }

  TEdit& edit_;
  // Mutable because QValidator::validate is const, yet each accepted text becomes the base of the
  // next comparison.
  mutable QString previous_;
  mutable QSet<QString> held_;  // every text since the last set
  bool trusted_ = false;
};

TEdit::TEdit(QWidget* parent, int limit)
    : QLineEdit(parent), limit_(limit < 0 ? 0 : limit), validator_(new LimitValidator(*this)) {
  // Records the empty text as held, so that undo can return to it.
  validator_->Reset(QString());
  validator_->EndReset();
  setValidator(validator_);
}

TEdit::~TEdit() = default;

int TEdit::Cp932Length(QStringView text) {
  int bytes = 0;
  for (qsizetype pos = 0; pos < text.size();) {
    const qsizetype units = UnitsAt(text, pos);
    // A character without a CP932 code adds 0 here, whereas FittingRun stops at it.
    bytes += static_cast<int>(EncodeCharacter(text.mid(pos, units)).size());
    pos += units;
  }
  return bytes;
}

qsizetype TEdit::FittingRun(QStringView text, int budget) {
  qsizetype pos = 0;
  while (pos < text.size()) {
    const qsizetype units = UnitsAt(text, pos);
    // Must be checked apart from the byte count, since EncodeCharacter gives an ASCII control
    // character one byte.
    if (IsControl(CodeAt(text, pos))) break;
    const std::size_t bytes = EncodeCharacter(text.mid(pos, units)).size();
    // With a budget of 3, the first of two double-byte characters leaves 1 and the second stops
    // the run, although a byte is free.
    if (bytes == 0 || static_cast<int>(bytes) > budget) break;
    budget -= static_cast<int>(bytes);
    pos += units;
  }
  return pos;
}

std::string TEdit::Cp932Text() const {
  const QString shown = text();
  // Compares texts instead of tracking edits, so typing a change and taking it back also restores
  // the original bytes.
  if (shown == set_text_) return set_bytes_;
  std::string bytes;
  for (qsizetype pos = 0; pos < shown.size();) {
    const qsizetype units = UnitsAt(shown, pos);
    const std::string character = EncodeCharacter(QStringView(shown).mid(pos, units));
    if (bytes.size() + character.size() > static_cast<std::size_t>(limit_)) break;
    bytes += character;
    pos += units;
  }
  return bytes;
}

void TEdit::SetCp932Text(std::string_view cp932) {
  std::size_t end = 0;
  while (end < cp932.size()) {
    const std::size_t length = static_cast<std::size_t>(Cp932CharLength(cp932, end));
    // Stops before a character that would cross the limit: limit 3 keeps 2 bytes of two
    // double-byte characters.
    if (end + length > static_cast<std::size_t>(limit_)) break;
    end += length;
  }
  set_bytes_.assign(cp932.substr(0, end));
  set_text_ = FromCp932(set_bytes_);
  // Comes before setText, which runs the validator. The held texts can go because setText also
  // clears the undo history.
  validator_->Reset(set_text_);
  setText(set_text_);
  validator_->EndReset();
}

int TEdit::FreeBytes(qsizetype start, qsizetype replaced) const {
  const QString shown = text();
  start = qBound<qsizetype>(0, start, shown.size());
  replaced = qBound<qsizetype>(0, replaced, shown.size() - start);
  const QStringView view(shown);
  // With limit 10 and "abcdef", replacing 2 units from 1 keeps "a" and "def", which leaves 10 - 1
  // - 3 = 6.
  return limit_ - Cp932Length(view.left(start)) - Cp932Length(view.mid(start + replaced));
}

void TEdit::InsertFitting(const QString& text) {
  const qsizetype start = hasSelectedText() ? selectionStart() : cursorPosition();
  const qsizetype replaced = hasSelectedText() ? selectedText().size() : 0;
  const qsizetype run = FittingRun(text, FreeBytes(start, replaced));
  // insert would delete the selection even for an empty text, so it is not called when nothing
  // fits.
  if (run > 0) insert(text.left(run));
}

// The commit is cut before the line control sees it, so that the pre-edit
// text and its attributes pass unchanged.
void TEdit::inputMethodEvent(QInputMethodEvent* event) {
  const QString commit = event->commitString();
  if (commit.isEmpty() || isReadOnly()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  // Where the line control puts the commit: the selection goes first, then
  // the replacement range relative to the cursor.
  QString rest = text();
  qsizetype cursor = cursorPosition();
  if (hasSelectedText()) {
    cursor = selectionStart();
    rest.remove(cursor, selectedText().size());
  }
  // The replacement start is relative to the cursor and may be negative, so the result is held
  // within the remaining text.
  cursor = qBound<qsizetype>(0, cursor + event->replacementStart(), rest.size());
  rest.remove(cursor, event->replacementLength());
  const qsizetype run = FittingRun(commit, limit_ - Cp932Length(rest));
  if (run == commit.size()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent cut(event->preeditString(), event->attributes());
  cut.setCommitString(commit.left(run), event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&cut);
  // The sender looks at the original event, so the outcome of the shortened copy is passed back to
  // it.
  event->setAccepted(cut.isAccepted());
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  // A read-only field leaves the key to QLineEdit.
  if (event->matches(QKeySequence::Paste) && !isReadOnly()) {
    InsertFitting(QGuiApplication::clipboard()->text());
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

}  // namespace kavrel
