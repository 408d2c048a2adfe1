// The application: its main window, the run until the window closes, and the
// answer to the end of the desktop session.
#include <gtest/gtest.h>

#include <cstring>

#include <QApplication>
#include <QTimer>

#include "app/TaxApp.h"
#include "app/TaxWindow.h"
#include "tests/support/qt/ModalScript.h"

namespace kavrel {
namespace {

using test::ModalScript;

class TaxAppTest : public ::testing::Test {
 protected:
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
  QTimer::singleShot(0, [this, &was_visible] {
    was_visible = app_.MainWindow()->isVisible();
    app_.MainWindow()->CmExit();
  });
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
    EXPECT_TRUE(window.isVisible()) << c.Name;
    EXPECT_EQ(window.IsDirty, c.Dirty) << c.Name;
    if (c.Ends) {
      // The session's close follows without a second question.
      modal.Boxes.clear();
      EXPECT_TRUE(window.close()) << c.Name;
      EXPECT_TRUE(modal.Boxes.empty()) << c.Name;
    }
  }
}

}  // namespace
}  // namespace kavrel
