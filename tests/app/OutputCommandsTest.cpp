// The result leaves the window: the drawing area's menu and the keys that
// open it, the clipboard after copying (text, HTML and picture), and the
// picture saved as a PNG file, against kavrel-calc --png.

// Mouse clicks go through the window system's queue, as a real click does,
// so that a right click becomes a menu request.
#define QTEST_QPA_MOUSE_HANDLING

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QTextDocument>
#include <QTextTable>

#include "app/Caption.h"
#include "app/TaxWindow.h"
#include "app/resources/Commands.h"
#include "display/ResultPage.h"
#include "platform/widgets/RetainedSurface.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TaxCases.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/ModalScript.h"
#include "tests/support/qt/PdfProbe.h"
#include "tests/support/qt/PixelProbe.h"
#include "tests/support/qt/QtStrings.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;
using namespace test;

// Drives a real tax window by commands, keys and mouse, and compares what reaches the clipboard,
// the PNG and the PDF with the window's drawing area and with kavrel-calc. The fixture shows and
// activates the window and puts known text on the clipboard; a test then computes a result, may
// draw the graph, and copies or saves. A ModalScript answers the dialogs and message boxes: it is
// prepared before the command runs and read afterwards. Computing a result does not redraw the
// graph, so a test that needs a current one sends CM_GRAPH after Compute.
const QString kSentinel = QStringLiteral("left by the test");

// The table of 1 / 2 / 100000 as the clipboard's text must hold it.
const char* const kTypicalText =
    "課税価格\t100000\t千円\n"
    "基礎控除\t76500\t千円\n"
    "課税遺産総額\t23500\t千円\n"
    "配偶者相続額\t11750\t千円\n"
    "上記算出税額\t1412\t千円\n"
    "子供１人相続額\t5875\t千円\n"
    "上記算出税額\t588\t千円\n"
    "算出税額合計\t2588\t千円\n"
    "配偶者税額軽減\t1294\t千円\n"
    "差し引き納税額\t1294\t千円\n";

// The cells of the one table of an HTML text, row by row.
std::vector<QStringList> HtmlTableCells(const QString& html) {
  // QTextDocument does the parsing: a table in the HTML becomes a child frame of the root frame. A
  // table nested inside another frame is not looked at, and the rows of several tables would run
  // on in one list.
  QTextDocument document;
  document.setHtml(html);
  std::vector<QStringList> rows;
  for (QTextFrame* frame : document.rootFrame()->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (table == nullptr) continue;
    for (int r = 0; r < table->rows(); ++r) {
      QStringList cells;
      // A cell's text is taken from the block at its first cursor position, so a second paragraph
      // in a cell would be left out.
      for (int c = 0; c < table->columns(); ++c)
        cells << table->cellAt(r, c).firstCursorPosition().block().text();
      rows.push_back(cells);
    }
  }
  return rows;
}

// QImage's equality also compares the pixel format, and a PNG may load in another format than the
// surface uses. RGB32 ignores alpha, so what is compared is colour alone.
QImage Rgb32(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

void RightClick(QWidget* widget, QPoint at) { QTest::mouseClick(widget, Qt::RightButton, {}, at); }

// The popup open now, if it is a menu.
QMenu* OpenMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

class Outputs : public testing::Test {
 protected:
  Outputs() : window_(nullptr, kMainTitle) {}

  // Shortcuts work only in an active window, so no test may begin before activation; if it does
  // not come, the assertion ends the test here.
  void SetUp() override {
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    // A copy replaces this text, so finding it later proves that nothing was copied.
    QGuiApplication::clipboard()->setText(kSentinel);
  }
  void TearDown() override {
    // A test stopped by a failed assertion can leave its menu open, and an open popup would take
    // the mouse and keys of the next test.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  void Compute(const char* spouse, const char* children, const char* property) {
    window_.TaxCase = MakeCase(spouse, children, property);
    window_.Dispatch(CM_RESULT);
  }

  // The clipboard owns this data and may drop it when its contents change, so ask again after a
  // copy instead of keeping the reference.
  const QMimeData& Clipboard() const { return *QGuiApplication::clipboard()->mimeData(); }
  QImage ClipboardImage() const { return Rgb32(qvariant_cast<QImage>(Clipboard().imageData())); }

  // Saves the picture (or with CM_SAVEPDF the page) through the save
  // dialog, typing `path`.
  ShownFileDialog SavePicture(const std::string& path, ModalScript& script,
                              int command = CM_SAVEPICTURE) {
    // The name must be queued first: the dialog runs inside Dispatch, and afterwards it is too
    // late to answer it.
    script.TypeName(path);
    window_.Dispatch(command);
    EXPECT_EQ(script.FileDialogs.size(), 1u);
    // EXPECT_EQ does not stop the function, so an empty record is returned rather than reading
    // past the end. The count of one also means that the caller must pass a script which has seen
    // no file dialog yet.
    return script.FileDialogs.empty() ? ShownFileDialog{} : script.FileDialogs[0];
  }

  TempFolder folder_;
  TTaxWindow window_;
};

// How the drawing area's menu is asked for.
struct Opening {
  const char* Name;
  std::function<void(TTaxWindow&)> Ask;
  QPoint At;  // where it opens, in the drawing area
};

// Away from the corner, so that a menu opened at the pointer cannot be mistaken for one opened at
// (0, 0).
const QPoint kClickPoint(120, 90);

std::vector<Opening> Openings() {
  return {
      {"right click", [](TTaxWindow& window) { RightClick(&window.DrawingArea(), kClickPoint); },
       kClickPoint},
      {"Shift+F10",
       [](TTaxWindow& window) { QTest::keyClick(&window, Qt::Key_F10, Qt::ShiftModifier); },
       QPoint(0, 0)},
      {"Menu key", [](TTaxWindow& window) { QTest::keyClick(&window, Qt::Key_Menu); },
       QPoint(0, 0)},
      // What an X server's Menu key also gives: a menu request from the keyboard.
      {"keyboard menu request",
       [](TTaxWindow& window) {
         // The request names (300, 200), yet the menu is expected at the area's origin: for a
         // keyboard request the event's own position must not count.
         QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(300, 200),
                                   window.mapToGlobal(QPoint(300, 200)));
         QApplication::sendEvent(&window, &request);
       },
       QPoint(0, 0)},
  };
}

TEST_F(Outputs, TheDrawingAreaMenuOpensByMouseAndKeysWithItsItemsEnabledOnceAResultExists) {
  // The pass without a result has to come first, because Compute leaves a result in the window
  // that both passes share.
  for (const bool with_result : {false, true}) {
    if (with_result) Compute("1", "2", "100000");
    for (const Opening& opening : Openings()) {
      SCOPED_TRACE(testing::Message() << opening.Name << (with_result ? ", result" : ", none"));
      // Ask must return while the menu is still open, so the menu may not wait for a choice;
      // otherwise the checks below would never run.
      opening.Ask(window_);
      QMenu* menu = OpenMenu();
      ASSERT_NE(menu, nullptr);
      EXPECT_EQ(menu->objectName(), QStringLiteral("DrawingAreaMenu"));
      EXPECT_EQ(menu->pos(), window_.DrawingArea().mapToGlobal(opening.At));
      const QList<QAction*> items = menu->actions();
      ASSERT_EQ(items.size(), 4);
      EXPECT_EQ(items[0]->text(), U("表をコピー(&C)"));
      EXPECT_EQ(items[1]->text(), U("画像として保存(&S)..."));
      EXPECT_EQ(items[2]->text(), U("印刷(&P)..."));
      EXPECT_EQ(items[3]->text(), U("PDFとして保存(&D)..."));
      // These compare pointers: the menu holds the window's own actions, so text and enabled state
      // have one source and cannot drift apart.
      EXPECT_EQ(items[0], window_.ActionFor(CM_COPYTABLE));
      EXPECT_EQ(items[1], window_.ActionFor(CM_SAVEPICTURE));
      EXPECT_EQ(items[2], window_.ActionFor(CM_PRINT));
      EXPECT_EQ(items[3], window_.ActionFor(CM_SAVEPDF));
      for (QAction* item : items)
        EXPECT_EQ(item->isEnabled(), with_result) << item->objectName().toStdString();
      // The menu is closed before the next way of opening is tried, which would otherwise find
      // this one and pass without opening anything.
      QTest::keyClick(menu, Qt::Key_Escape);
      EXPECT_EQ(OpenMenu(), nullptr);
    }
  }
}

TEST_F(Outputs, ARightClickOutsideTheDrawingAreaOpensNoMenu) {
  Compute("1", "2", "100000");
  RightClick(window_.menuBar(), QPoint(window_.menuBar()->width() - 5, 5));
  EXPECT_EQ(OpenMenu(), nullptr);
}

TEST_F(Outputs, NothingIsCopiedOrSavedBeforeTheFirstResult) {
  ModalScript script;  // no steps: a dialog would fail the test
  QTest::keyClick(&window_, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(&window_, Qt::Key_Insert, Qt::ControlModifier);
  QTest::keyClick(&window_, Qt::Key_P, Qt::ControlModifier);
  // The same commands sent directly, without a key or menu item in between, must also do nothing
  // and open no dialog.
  for (const int command : {CM_COPYTABLE, CM_SAVEPICTURE, CM_PRINT, CM_SAVEPDF})
    window_.Dispatch(command);
  EXPECT_EQ(Clipboard().text(), kSentinel);
  EXPECT_FALSE(Clipboard().hasImage());
  EXPECT_TRUE(script.FileDialogs.empty());
  EXPECT_TRUE(script.Dialogs.empty());
  EXPECT_TRUE(folder_.Entries().empty());
}

TEST_F(Outputs, CopyPutsTheTableAsTextAndHtmlAndTheDrawingAreaAsAPicture) {
  struct Copying {
    const char* Name;
    std::function<void(TTaxWindow&)> Copy;
  };
  const Copying copyings[] = {
      {"Ctrl+C",
       [](TTaxWindow& window) { QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier); }},
      {"Ctrl+Insert",
       [](TTaxWindow& window) { QTest::keyClick(&window, Qt::Key_Insert, Qt::ControlModifier); }},
      {"the menu's item",
       [](TTaxWindow& window) {
         RightClick(&window.DrawingArea(), kClickPoint);
         // An assertion here leaves the lambda alone, not the test; the checks after Copy then
         // fail on the sentinel text.
         ASSERT_NE(OpenMenu(), nullptr);
         QTest::keyClick(OpenMenu(), Qt::Key_C);  // its mnemonic
       }},
  };
  Compute("1", "2", "100000");
  window_.Dispatch(CM_GRAPH);
  // The text ends with a line break, so a plain split would give an eleventh, empty line; skipping
  // empty parts leaves the ten rows of the table.
  const QStringList lines = U(kTypicalText).split('\n', Qt::SkipEmptyParts);
  for (const Copying& copying : copyings) {
    SCOPED_TRACE(copying.Name);
    // Put back for each way of copying, so that the result of the one before cannot satisfy the
    // checks.
    QGuiApplication::clipboard()->setText(kSentinel);
    copying.Copy(window_);
    EXPECT_EQ(OpenMenu(), nullptr);
    EXPECT_EQ(Clipboard().text(), U(kTypicalText));
    // The raw bytes are checked as well as the decoded text: UTF-8, with tabs between cells and a
    // bare line feed after each row.
    EXPECT_EQ(Clipboard().data(QStringLiteral("text/plain")), QByteArray(kTypicalText));

    ASSERT_TRUE(Clipboard().hasHtml());
    const std::vector<QStringList> cells = HtmlTableCells(Clipboard().html());
    // The row count must hold before the loop, which uses the same index for lines. The first
    // line, split at its tabs, gives the three cells 課税価格, 100000 and 千円.
    ASSERT_EQ(cells.size(), 10u);
    for (std::size_t row = 0; row < cells.size(); ++row)
      EXPECT_EQ(cells[row], lines[static_cast<qsizetype>(row)].split('\t')) << row;

    ASSERT_TRUE(Clipboard().hasImage());
    EXPECT_EQ(ClipboardImage(), window_.DrawingArea().Image());
    EXPECT_EQ(ClipboardImage().size(), QSize(610, 326));
  }
}

TEST_F(Outputs, MaximizedThePictureIsStillTheAreaOfTableAndGraph) {
  Compute("1", "2", "100000");
  window_.Dispatch(CM_GRAPH);
  // A deep copy, so that the picture stays as it was when the surface is redrawn at the larger
  // size.
  const QImage normal = window_.DrawingArea().Image().copy();
  window_.setWindowState(Qt::WindowMaximized);
  QCoreApplication::processEvents();
  // Without this the test could pass on a window that never grew, where cutting the picture to
  // size makes no difference.
  ASSERT_GT(window_.DrawingArea().Image().width(), 610);

  QTest::keyClick(&window_, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(ClipboardImage(), normal);
  const std::string path = folder_.File("maximized.png");
  ModalScript script;
  SavePicture(path, script);
  EXPECT_EQ(Rgb32(QImage(U(path), "PNG")), normal);
}

TEST_F(Outputs, AStaleGraphLeavesTheWindowAsShownBesideTheNewTable) {
  Compute("1", "2", "100000");
  window_.Dispatch(CM_GRAPH);   // net tax 1294 of 100000: 3 pixels
  Compute("0", "1", "100000");  // net tax 8450: the graph on screen keeps 3
  const QImage shown = window_.DrawingArea().Image().copy();
  // 8450 is more than six times 1294, so a graph drawn anew would have a clearly taller red part.
  // A height of 3 shows that the old graph still stands, which the rest of the test depends on.
  ASSERT_EQ(ExtentOf(shown, kRed).Box.height(), 3);

  QTest::keyClick(&window_, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(ClipboardImage(), shown);
  EXPECT_TRUE(Clipboard().text().endsWith(U("差し引き納税額\t8450\t千円\n")));

  const std::string path = folder_.File("stale.png");
  ModalScript script;
  SavePicture(path, script);
  EXPECT_EQ(Rgb32(QImage(U(path), "PNG")), shown);
}

#ifdef KAVREL_CALC_PATH
TEST_F(Outputs, TheSavedPictureIsTheCalculatorsPicturePixelForPixel) {
  struct Case {
    const char* Spouse;
    const char* Children;
    const char* Property;
  };
  for (const Case& c : {Case{"1", "2", "100000"}, Case{"0", "3", "9999999"}, Case{"0", "0", "1"},
                        Case{"1", "10", "48001"}}) {
    SCOPED_TRACE(testing::Message() << c.Spouse << " " << c.Children << " " << c.Property);
    Compute(c.Spouse, c.Children, c.Property);
    window_.Dispatch(CM_GRAPH);
    // The property goes into the name and differs in each case, as in window-100000.png. A
    // repeated value would meet the earlier file, and the question about replacing it would break
    // the check for no boxes.
    const std::string saved = folder_.File(std::string("window-") + c.Property + ".png");
    ModalScript script;
    const ShownFileDialog dialog = SavePicture(saved, script);
    EXPECT_TRUE(dialog.Save);
    EXPECT_EQ(dialog.Title, U("画像として保存"));
    EXPECT_EQ(dialog.NameText, U("*.png"));
    EXPECT_TRUE(script.Boxes.empty());

    const std::string calc = folder_.File(std::string("calc-") + c.Property + ".png");
    ASSERT_EQ(
        RunProgram(KAVREL_CALC_PATH, {"--png", calc, c.Spouse, c.Children, c.Property}).Status, 0);
    const QImage picture(U(saved), "PNG");
    // Two null images compare equal, so if neither file could be read the comparison below would
    // pass without this.
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(Rgb32(picture), Rgb32(QImage(U(calc), "PNG")));
  }
}
#endif

// The page shows the drawing area as it stands: the stale graph of an
// earlier result beside the new table, or no graph when none was shown; and
// the preconditions of the result, with a line when others were entered since.
TEST_F(Outputs, ThePdfIsThePageOfTheResultAsTheWindowShowsIt) {
  struct Scene {
    const char* Name;
    std::function<void()> Show;
    std::vector<const char*> Texts;
    bool Changed;
  };
  const Scene scenes[] = {
      {"stale graph, other preconditions since",
       [this] {
         Compute("1", "2", "100000");
         window_.Dispatch(CM_GRAPH);
         Compute("0", "1", "100000");
         // Changes the entered preconditions without computing. The page must still list 0, 1 and
         // 100000, which the result was made from, and add the line saying that others have been
         // entered since.
         window_.TaxCase = MakeCase("1", "3", "5000");
       },
       {"配偶者: なし", "子供の人数: 1人", "取得財産の価額: 100000千円", "8450",
        "別の前提条件が入力されています"},
       true},
      {"no graph shown",
       [this] { Compute("1", "2", "100000"); },
       {"配偶者: あり", "子供の人数: 2人", "取得財産の価額: 100000千円", "1294"},
       false},
  };
  // A4 is 210 by 297 mm, and 25.4 mm make an inch, so the sheet is about 8.27 by 11.69 inches. The
  // factor is the resolution at which PdfPage renders below, so positions from the transform are
  // pixels of that picture.
  const QSizeF a4(210 / 25.4 * kPagePixelsPerInch, 297 / 25.4 * kPagePixelsPerInch);
  const QPoint corner = ResultPageAreaTransform(a4).map(QPointF(0, 0)).toPoint();
  for (const Scene& scene : scenes) {
    SCOPED_TRACE(scene.Name);
    scene.Show();
    const QImage shown = Rgb32(window_.DrawingArea().Image());
    const std::string path = folder_.File(std::string(scene.Name) + ".pdf");
    ModalScript script;
    const ShownFileDialog dialog = SavePicture(path, script, CM_SAVEPDF);
    EXPECT_TRUE(dialog.Save);
    EXPECT_EQ(dialog.Title, U("PDFとして保存"));
    EXPECT_EQ(dialog.NameText, U("*.pdf"));
    EXPECT_TRUE(script.Boxes.empty());

    const std::string text = PdfText(path);
    for (const char* expected : scene.Texts)
      EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // Checked both ways: the line must be missing when the entered preconditions are still those
    // of the result.
    EXPECT_EQ(text.find("別の前提条件") != std::string::npos, scene.Changed);
    const QImage page = PdfPage(path, kPagePixelsPerInch);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(PixelsNotInPlace(shown, page, corner, 1, shown.pixel(5, 5)), 0);
  }
}

#ifdef KAVREL_CALC
// The window's PDF and kavrel-calc --pdf differ in the date alone: the same
// text but for the date's line, the same page but for one line of text
// above the drawing area.
TEST_F(Outputs, TheWindowsPdfIsTheCalculatorsPageApartFromTheDate) {
  Compute("0", "3", "9999999");
  window_.Dispatch(CM_GRAPH);
  const std::string saved = folder_.File("window.pdf");
  ModalScript script;
  SavePicture(saved, script, CM_SAVEPDF);
  const std::string calc = folder_.File("calc.pdf");
  ::setenv("SOURCE_DATE_EPOCH", "0", 1);  // 1970年1月1日: never today
  // The child process inherits the variable set just before. It is removed straight afterwards,
  // and the window's PDF was saved earlier, so the fixed date touches the calculator's page alone.
  const ProgramResult run = RunProgram(KAVREL_CALC, {"--pdf", calc, "0", "3", "9999999"});
  ::unsetenv("SOURCE_DATE_EPOCH");
  ASSERT_EQ(run.Status, 0) << run.Err;

  // Cuts from the label up to the line break, which stays, so both texts keep the same number of
  // lines. If no break follows, the count is larger than what is left and erase stops at the end
  // of the text.
  const auto without_date = [](std::string text) {
    const std::size_t date = text.find("作成日: ");
    if (date != std::string::npos) text.erase(date, text.find('\n', date) - date);
    return text;
  };
  const std::string window_text = PdfText(saved);
  // A text without the label passes through without_date unchanged, so the presence of the date is
  // checked by itself.
  ASSERT_NE(window_text.find("作成日: "), std::string::npos);
  EXPECT_NE(PdfText(calc).find("作成日: 1970年1月1日"), std::string::npos);
  EXPECT_EQ(without_date(window_text), without_date(PdfText(calc)));

  const QImage window_page = PdfPage(saved, kPagePixelsPerInch);
  const QImage calc_page = PdfPage(calc, kPagePixelsPerInch);
  // The loop takes its bounds from the first page and reads both, so unequal sizes would read
  // outside the second.
  ASSERT_EQ(window_page.size(), calc_page.size());
  // Grows into the smallest rectangle around all differing pixels, starting empty. Pixels at (100,
  // 40) and (180, 52) alone would give rows 40 to 52, a height of 13.
  QRect differing;
  for (int y = 0; y < window_page.height(); ++y)
    for (int x = 0; x < window_page.width(); ++x)
      if (window_page.pixel(x, y) != calc_page.pixel(x, y)) differing |= QRect(x, y, 1, 1);
  ASSERT_FALSE(differing.isEmpty()) << "the dates differ";
  EXPECT_LE(differing.height(), 16) << "one line of text";
  const QSizeF a4(210 / 25.4 * kPagePixelsPerInch, 297 / 25.4 * kPagePixelsPerInch);
  // QRect's bottom is the last row inside the rectangle, so it must be strictly less than the
  // first row of the drawing area.
  EXPECT_LT(differing.bottom(), ResultPageAreaTransform(a4).map(QPointF(0, 0)).y());
}
#endif

TEST_F(Outputs, ACancelledSaveWritesNothing) {
  Compute("1", "2", "100000");
  ModalScript script;
  script.Cancel();
  window_.Dispatch(CM_SAVEPICTURE);
  EXPECT_TRUE(script.Boxes.empty());
  EXPECT_TRUE(folder_.Entries().empty());
}

TEST_F(Outputs, AnExistingPictureOrPdfIsReplacedOnlyOnYesToTheQuestion) {
  struct Kind {
    int Command;
    const char* Caption;
    const char* Extension;
    const char* Header;  // what a written file begins with
  };
  Compute("1", "2", "100000");
  for (const Kind& kind : {Kind{CM_SAVEPICTURE, "画像として保存", ".png", "\x89PNG"},
                           Kind{CM_SAVEPDF, "PDFとして保存", ".pdf", "%PDF-"}}) {
    const std::string path = folder_.File(std::string("existing") + kind.Extension);
    const std::string dangling = folder_.File(std::string("dangling") + kind.Extension);
    // The link leads to nothing, so a check that follows links finds no file there. The question
    // is expected all the same, because the name itself is taken.
    fs::create_symlink(folder_.File(std::string("nowhere") + kind.Extension), dangling);
    // No comes first: after Yes the dangling name leads to a written file, and the case of a link
    // to nothing would be gone.
    for (const int answer : {IDNO, IDYES}) {
      for (const std::string& target : {path, dangling}) {
        SCOPED_TRACE(testing::Message() << target << (answer == IDYES ? ": Yes" : ": No"));
        if (target == path) WriteBytes(path, "an older file");
        ModalScript script;
        script.BoxAnswer = answer;
        SavePicture(target, script, kind.Command);
        // Exactly one box: the question. After Yes a second one would be the message of a failed
        // save.
        ASSERT_EQ(script.Boxes.size(), 1u);
        EXPECT_EQ(script.Boxes[0].Text, U(target) + U(" は既に存在します。\n置き換えますか?"));
        EXPECT_EQ(script.Boxes[0].Caption, U(kind.Caption));
        EXPECT_EQ(script.Boxes[0].Icon, QMessageBox::Question);
        EXPECT_EQ(script.Boxes[0].Owner, &window_);
        EXPECT_EQ(script.Boxes[0].Buttons, 2);
        EXPECT_EQ(script.Boxes[0].DefaultButton, U("いいえ(&N)"));
        // For the dangling link after No, exists is false and ReadBytes is not called. For the
        // plain file after No, the old text lacks the header. Both give false, as the answer
        // demands.
        EXPECT_EQ(fs::exists(target) && ReadBytes(target).starts_with(kind.Header),
                  answer == IDYES);
      }
      EXPECT_EQ(ReadBytes(path) == "an older file", answer == IDNO);
    }
    // A new name asks nothing.
    const std::string fresh = folder_.File(std::string("new") + kind.Extension);
    ModalScript script;
    SavePicture(fresh, script, kind.Command);
    EXPECT_TRUE(script.Boxes.empty());
    EXPECT_TRUE(ReadBytes(fresh).starts_with(kind.Header));
  }
}

TEST_F(Outputs, AFailedSaveIsToldAndLeavesWhatWasThere) {
  ASSERT_TRUE(fs::create_directory(folder_.Path() / "folder.png"));
  // Makes the folder non-empty, so its contents can show whether the failed save disturbed it.
  WriteBytes(folder_.File("folder.png/inside"), "kept");
  WriteBytes(folder_.File("read-only.png"), "an older picture");
  fs::permissions(folder_.File("read-only.png"), fs::perms::owner_read | fs::perms::group_read);
  struct Failure {
    const char* Name;
    std::string Path;
  };
  const Failure failures[] = {
      {"a folder that does not exist", folder_.File("no-such-folder/picture.png")},
      {"a folder in the file's place", folder_.File("folder.png")},
      {"a read-only file", folder_.File("read-only.png")},
  };
  Compute("1", "2", "100000");
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.Name);
    const std::vector<std::string> before = folder_.Entries();
    ModalScript script;
    script.BoxAnswer = IDYES;  // to the question before replacing what is there
    if (fs::is_directory(failure.Path)) {
      script.Step([&](QDialog& dialog) {
        // Chosen from outside: a folder typed into the dialog would only open it.
        auto& file_dialog = dynamic_cast<QFileDialog&>(dialog);
        file_dialog.selectFile(U(failure.Path));
        dialog.done(QDialog::Accepted);
      });
    } else {
      script.TypeName(failure.Path);
    }
    window_.Dispatch(CM_SAVEPICTURE);
    // A target that exists brings the question and then the failure message, two boxes; a path in
    // a missing folder brings the message alone. That is why the last box is the one examined.
    ASSERT_EQ(script.Boxes.size(), fs::exists(failure.Path) ? 2u : 1u);
    const ShownBox& box = script.Boxes.back();
    EXPECT_EQ(box.Text, U(failure.Path) + U(" を\n作成できません."));
    EXPECT_EQ(box.Caption, U("画像として保存"));
    EXPECT_EQ(box.Icon, QMessageBox::Warning);
    EXPECT_EQ(box.Owner, &window_);
    // The listing must be unchanged, so a failed save may not leave a partial or temporary file
    // behind.
    EXPECT_EQ(folder_.Entries(), before);
  }
  ModalScript script;
  script.TypeName(folder_.File("no-such-folder/page.pdf"));
  window_.Dispatch(CM_SAVEPDF);
  ASSERT_EQ(script.Boxes.size(), 1u);
  EXPECT_EQ(script.Boxes[0].Text,
            U(folder_.File("no-such-folder/page.pdf")) + U(" を\n作成できません."));
  EXPECT_EQ(script.Boxes[0].Caption, U("PDFとして保存"));
  EXPECT_EQ(script.Boxes[0].Icon, QMessageBox::Warning);
  // Yes was the answer to replacing both, so the old contents must survive a save that was agreed
  // to and then failed.
  EXPECT_EQ(ReadBytes(folder_.File("folder.png/inside")), "kept");
  EXPECT_EQ(ReadBytes(folder_.File("read-only.png")), "an older picture");
}

}  // namespace
}  // namespace kavrel
