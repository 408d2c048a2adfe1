// The application: its main window, the run until the window closes, and the
// answer to the end of the desktop session.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>

#include "app/StartupMessages.h"
#include "app/TaxApp.h"
#include "app/TaxWindow.h"
#include "tests/support/TaxCases.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/ModalScript.h"

namespace kavrel {
namespace {

using test::ModalScript;

// Builds a TTaxApp inside the test program and follows its life: making the hidden main window,
// running until that window closes, answering the end of a desktop session, and opening a case
// file named at the start. Run returns only when the window has closed, so whatever must happen
// meanwhile is put into a zero-delay timer beforehand. The startup message guard is tested without
// the fixture, with a recording message handler installed around it.
class TaxAppTest : public ::testing::Test {
 protected:
  // The arguments stand before app_ because members are initialised in the order of their
  // declaration, and app_ is built from them. They also outlive it, being destroyed after it.
  int argc_ = 1;
  char name_[7] = "kavrel";
  char* argv_[2] = {name_, nullptr};
  TTaxApp app_{"TaxApp", argc_, argv_};
};

TEST_F(TaxAppTest, MainWindowIsTheUntitledTaxWindow) {
  EXPECT_EQ(app_.Name(), "TaxApp");
  EXPECT_EQ(app_.MainWindow(), nullptr);
  app_.InitMainWindow();
  ASSERT_NE(app_.MainWindow(), nullptr);
  EXPECT_EQ(app_.MainWindow()->windowTitle(), QString::fromUtf8("相続税額: [無題]"));
  EXPECT_FALSE(app_.MainWindow()->isVisible());
}

TEST_F(TaxAppTest, RunShowsTheWindowAndEndsWithStatusZeroWhenItCloses) {
  bool was_visible = false;
  // The timer fires once the event loop runs, so it sees the window as Run has shown it. Without
  // the CmExit in it, Run would not return.
  QTimer::singleShot(0, [this, &was_visible] {
    was_visible = app_.MainWindow()->isVisible();
    app_.MainWindow()->CmExit();
  });
  // A value that Run must overwrite; otherwise a status of 0 could simply be left from before.
  app_.Status = 99;
  app_.Run();
  EXPECT_TRUE(was_visible);
  EXPECT_EQ(app_.Status, 0);
}

struct SessionCase {
  const char* Name;
  std::int16_t Dirty;
  bool Interaction;
  int Answer;
  bool Ends;
  std::size_t Boxes;
};

TEST_F(TaxAppTest, SessionEndAsksWhileDirtyAndIsCancelledWithoutYes) {
  // Answer is what a box would return if one opened. The clean row holds IDNO and still ends, so
  // no answer was needed; the row without interaction holds IDYES and is still refused, because no
  // box may open there.
  const SessionCase cases[] = {
      {"clean", 0, true, IDNO, true, 0},
      {"dirty, no interaction", 1, false, IDYES, false, 0},
      {"dirty, Yes", 1, true, IDYES, true, 1},
      {"dirty, No", 1, true, IDNO, false, 1},
      {"dirty, dismissed", 1, true, 0, false, 1},
  };
  for (const SessionCase& c : cases) {
    ModalScript modal;
    modal.BoxAnswer = c.Answer;
    app_.InitMainWindow();
    TTaxWindow& window = *app_.MainWindow();
    window.show();
    window.IsDirty = c.Dirty;
    bool interaction_asked = false;
    const bool ends = app_.AllowSessionEnd([&] {
      interaction_asked = true;
      return c.Interaction;
    });
    EXPECT_EQ(ends, c.Ends) << c.Name;
    EXPECT_EQ(interaction_asked, c.Dirty == 1) << c.Name;
    EXPECT_EQ(modal.Boxes.size(), c.Boxes) << c.Name;
    // AllowSessionEnd gives an answer and nothing more: the window stays open and its dirty mark
    // stays set, even after Yes, since the session end may yet be cancelled.
    EXPECT_TRUE(window.isVisible()) << c.Name;
    EXPECT_EQ(window.IsDirty, c.Dirty) << c.Name;
    if (c.Ends) {
      // The session's close follows without a second question.
      modal.Boxes.clear();
      // Boxes was emptied just before, so the one question of the "dirty, Yes" row is not counted
      // against the close.
      EXPECT_TRUE(window.close()) << c.Name;
      EXPECT_TRUE(modal.Boxes.empty()) << c.Name;
    }
  }
}

// A session end approved and then cancelled (by another program or by the
// person) leaves the window open: preconditions entered after it, through
// Input or New, are asked about again when the window closes.
TEST_F(TaxAppTest, InputAfterAnApprovedSessionEndIsAskedAboutAgain) {
  const struct {
    const char* Name;
    void (TTaxWindow::*Command)();
  } commands[] = {{"Input", &TTaxWindow::CmInput}, {"New", &TTaxWindow::CmFileNew}};
  for (const auto& c : commands) {
    ModalScript modal;
    modal.BoxAnswer = IDYES;
    app_.InitMainWindow();
    TTaxWindow& window = *app_.MainWindow();
    window.show();
    window.IsDirty = 1;
    ASSERT_TRUE(app_.AllowSessionEnd([] { return true; })) << c.Name;
    // The entries are queued before the command, whose input dialog runs inside the call.
    modal.Enter("1", "2", "100000");
    (window.*c.Command)();
    // The window must be dirty here, or the close below would have no reason to ask and the test
    // would prove nothing.
    ASSERT_EQ(window.IsDirty, 1) << c.Name;
    modal.Boxes.clear();
    modal.BoxAnswer = IDNO;
    EXPECT_FALSE(window.close()) << c.Name;
    EXPECT_EQ(modal.Boxes.size(), 1u) << c.Name;
    EXPECT_TRUE(window.isVisible()) << c.Name;
  }
}

// The case file of the command line: opened once the window shows, as Open
// opens a chosen file; a relative path from the current folder.
TEST_F(TaxAppTest, RunOpensTheStartFileAsOpenDoes) {
  struct Row {
    const char* Name;
    const char* Given;    // as on the command line
    const char* Bytes;    // nullptr: no such file
    const char* Caption;  // afterwards
    const char* Message;  // after the path; nullptr: no message
  };
  const Row rows[] = {
      {"absolute", nullptr, "0\n3\n5000\n", "相続税額: start.tax", nullptr},
      {"relative", "start.tax", "0\n3\n5000\n", "相続税額: start.tax", nullptr},
      {"missing", nullptr, nullptr, "相続税額: [無題]", " が\n見つかりません."},
      {"too long a field", "start.tax", "1\n2\n12345678\n", "相続税額: [無題]",
       " を\n読み込めません."},
  };
  for (const Row& row : rows) {
    const test::TempFolder folder;
    const std::string path = folder.File("start.tax");
    if (row.Bytes != nullptr) test::WriteBytes(path, row.Bytes);
    const std::filesystem::path previous = std::filesystem::current_path();
    // A relative name is resolved against this folder. The previous one is restored after Run and
    // before the temporary folder is removed at the end of the round.
    std::filesystem::current_path(folder.Path());
    ModalScript modal;
    bool visible_when_open = false;
    std::string file_name;
    QString caption;
    // The values are copied while the program runs, before CmExit closes the window, so they show
    // the state just after the start file was handled.
    QTimer::singleShot(0, [&] {
      TTaxWindow& window = *app_.MainWindow();
      visible_when_open = window.isVisible();
      file_name = window.FileName;
      caption = window.windowTitle();
      window.CmExit();
    });
    app_.OpenAtStart(row.Given != nullptr ? row.Given : path);
    app_.Run();
    std::filesystem::current_path(previous);

    EXPECT_EQ(app_.Status, 0) << row.Name;
    EXPECT_TRUE(visible_when_open) << row.Name;
    EXPECT_EQ(caption, QString::fromUtf8(row.Caption)) << row.Name;
    const TTaxWindow& window = *app_.MainWindow();
    if (row.Message == nullptr) {
      EXPECT_TRUE(modal.Boxes.empty()) << row.Name;
      // For the row given as start.tax, the recorded name must still be the whole path, so it
      // keeps its meaning if the current folder changes.
      EXPECT_EQ(file_name, path) << row.Name << ": the full path, as Open records it";
      EXPECT_TRUE(test::HasTexts(window.TaxCase, "0", "3", "5000")) << row.Name;
      EXPECT_EQ(window.IsNewFile, 0) << row.Name;
    } else {
      ASSERT_EQ(modal.Boxes.size(), 1u) << row.Name;
      EXPECT_EQ(modal.Boxes[0].Text, QString::fromStdString(path) + QString::fromUtf8(row.Message))
          << row.Name;
      EXPECT_EQ(modal.Boxes[0].Caption, QString::fromUtf8("ﾌｧｲﾙ:ｵｰﾌﾟﾝ")) << row.Name;
      EXPECT_EQ(modal.Boxes[0].Owner, &window) << row.Name;
      EXPECT_EQ(file_name, "") << row.Name;
      EXPECT_EQ(window.IsNewFile, 1) << row.Name;
    }
    EXPECT_EQ(window.IsDirty, 0) << row.Name;
  }
}

// What reached the message handler: type, category and text.
std::vector<std::string> g_messages;
// The category can be null, and a string must not be built from a null pointer. The type is
// written as its number: a warning is 1, so the first message reads "1 default no session
// manager".
void Record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  g_messages.push_back(std::to_string(type) + " " + (context.category ? context.category : "") +
                       " " + text.toStdString());
}

Q_LOGGING_CATEGORY(kStartTest, "kavrel.start.test")

TEST(StartupMessageGuard, PassesOnWhatItHeldOnceTheApplicationIsMade) {
  g_messages.clear();
  // Record must be in place before the guard is made, since the guard passes its held messages to
  // the handler it found. The old handler is kept so that it can be put back.
  const QtMessageHandler before = qInstallMessageHandler(Record);
  {
    const StartupMessageGuard guard("/usr/bin/kavrel");
    qWarning("no session manager");
    qCWarning(kStartTest) << "a font is missing";
    EXPECT_TRUE(g_messages.empty()) << "held back while the application is made";
  }
  // Sent after the guard is gone, so it must arrive directly and stand last, behind the two held
  // messages in their own order.
  qWarning("after");
  qInstallMessageHandler(before);
  EXPECT_EQ(g_messages,
            (std::vector<std::string>{"1 default no session manager",
                                      "1 kavrel.start.test a font is missing", "1 default after"}));
}

}  // namespace
}  // namespace kavrel
