// The main window: construction, menu 200, dispatch by number, the close
// protocol, the repaint list and the About box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "app/Caption.h"
#include "app/TaxWindow.h"
#include "app/resources/Commands.h"
#include "platform/paint/QtText.h"
#include "platform/widgets/Dialog.h"
#include "platform/widgets/RetainedSurface.h"
#include "tests/support/TaxCases.h"
#include "tests/support/qt/ModalScript.h"
#include "tests/support/qt/PixelProbe.h"
#include "tests/support/qt/QtStrings.h"

namespace kavrel {
namespace {

using test::kBlack;
using test::kWhite;
using test::LogicalPixelAt;
using test::MakeCase;
using test::ModalScript;
using test::SameBlock;
using test::U;

// Preconditions entered but not saved.
void Enter(TTaxWindow& window, const char* spouse, const char* children, const char* property) {
  window.TaxCase = MakeCase(spouse, children, property);
  // The close protocol asks its question only while this is set.
  window.IsDirty = 1;
}

// Reads the retained image rather than the screen, so a change made by a repaint is seen without
// waiting for a paint event.
Rgb PixelAt(const TTaxWindow& window, int x, int y) {
  return LogicalPixelAt(window.DrawingArea().Image(), x, y);
}

// Marks the top left corner of the retained image. A later look at pixel (5, 5) then tells whether
// the window repainted: white if it cleared the image, black if it did not.
void FillBlack(TTaxWindow& window) {
  auto dc = window.GetDC();
  const GdiObject brush = DeviceContext::CreateSolidBrush(kBlack);
  dc->FillRect(Rect{0, 0, 20, 20}, brush);
  // The brush is deleted only after the fill that uses it. The device context is then handed back
  // by move, so dc must not be used afterwards.
  DeviceContext::DeleteObject(brush);
  window.ReleaseDC(std::move(dc));
}

TEST(TaxWindowTest, ConstructionSetsTheFieldsAndTheUntitledCaption) {
  TTaxWindow window(nullptr, kMainTitle);
  EXPECT_TRUE(window.FileName.empty());
  EXPECT_EQ(window.IsNewFile, 1);
  EXPECT_EQ(window.IsDirty, 0);
  EXPECT_EQ(window.NoResult, 1);
  EXPECT_TRUE(SameBlock(window.TaxCase, TaxCase{}));
  EXPECT_EQ(window.windowTitle(), U("相続税額: [無題]"));
  // An icon that failed to load would give an empty pixmap and so another size.
  EXPECT_EQ(window.windowIcon().pixmap(32, 32).size(), QSize(32, 32));
}

TEST(TaxWindowTest, DrawingAreaBelowTheMenuAtTheTopLeftWithoutSizingByDragging) {
  TTaxWindow window(nullptr, kMainTitle);
  window.show();
  const RetainedSurface& area = window.DrawingArea();
  EXPECT_EQ(area.size(), QSize(610, 326));
  // QRect::bottom() is the last row inside the rectangle, so the first row below the menu bar is
  // one more.
  EXPECT_EQ(area.geometry().top(), window.menuBar()->geometry().bottom() + 1);
  EXPECT_EQ(area.geometry().left(), 0);
  EXPECT_EQ(window.size(), QSize(610, window.menuBar()->height() + 326));
  EXPECT_EQ(window.NormalSize(), window.size());
  EXPECT_EQ(window.pos(), QPoint(0, 0));
  // What the window manager is told: no maximum (maximize stays offered),
  // no smaller size, and sizing steps from the normal size beyond any screen.
  EXPECT_EQ(window.minimumSize(), window.size());
  EXPECT_EQ(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  EXPECT_EQ(window.baseSize(), window.size());
  // A step wider than the screen leaves the user no larger size to drag to, while the unlimited
  // maximum size keeps maximizing possible.
  EXPECT_GE(window.sizeIncrement().width(), 32767);
  EXPECT_GE(window.sizeIncrement().height(), 32767);
}

// Delivers what the window system reported, then the window's queued work.
void Settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
}

// Follows the window's memory of the size it last refused. 800 by 500 is set back the first time
// and accepted when it comes again at once; 700 by 400 is a different size and is set back again.
// Without that memory, the window and a window manager that insists on a size would resize each
// other endlessly.
TEST(TaxWindowTest, ASizeOtherThanTheNormalOneIsSetBackUnlessMaximized) {
  TTaxWindow window(nullptr, kMainTitle);
  window.show();
  // The normal size is read only after the events of the first show are delivered, so it is the
  // settled size.
  Settle();
  const QSize normal = window.size();
  // Gives the size after the window has reacted, not the one just asked for.
  const auto resized = [&](int width, int height) {
    window.resize(width, height);
    Settle();
    return window.size();
  };
  EXPECT_EQ(resized(800, 500), normal);
  // A window manager that gives the same size again is not fought.
  EXPECT_EQ(resized(800, 500), QSize(800, 500));
  EXPECT_EQ(resized(700, 400), normal);

  window.setWindowState(Qt::WindowMaximized);
  Settle();
  EXPECT_GT(window.DrawingArea().width(), 610);
  EXPECT_GT(window.DrawingArea().height(), 326);
  // Leaving the maximized state must return to the normal size, although the window was left at
  // another size before the steps above.
  window.setWindowState(Qt::WindowNoState);
  Settle();
  EXPECT_EQ(window.size(), normal);
  EXPECT_EQ(window.DrawingArea().size(), QSize(610, 326));
}

// The popups and items in order; "" is the separator.
struct Popup {
  const char* Title;
  // The command number decides how an item is checked: 0 stands for a separator, and its text is
  // not compared.
  std::vector<std::pair<const char*, int>> Items;
};

TEST(TaxWindowTest, MenuHasItsPopupsItemsAndCommandsInOrder) {
  const std::vector<Popup> expected{
      {"ﾌｧｲﾙ(&F)",
       {{"新規作成(&N)", CM_FILENEW},
        {"オープン(&O)", CM_FILEOPEN},
        {"保管(&S)", CM_FILESAVE},
        {"新規保管(&A)", CM_FILESAVEAS},
        {"", 0},
        {"終了(&X)", CM_EXIT}}},
      {"入力(&I)", {{"前提条件(&E)", CM_INPUT}}},
      {"確認(&D)", {{"計算結果(&W)", CM_RESULT}}},
      {"ｸﾞﾗﾌ(&G)", {{"総合グラフ(&T)", CM_GRAPH}}},
      {"ﾍﾙﾌﾟ(&H)", {{"Kavrelについて(&A)", CM_ABOUT}}},
  };
  TTaxWindow window(nullptr, kMainTitle);
  // The menu bar's item positions are measured below, so the window has to be laid out first.
  window.show();
  QMenuBar* bar = window.menuBar();
  // A native menu bar would be drawn by the desktop outside the window, and its geometry here
  // would mean nothing.
  EXPECT_FALSE(bar->isNativeMenuBar());

  // Four popups, a separator, and the Help popup at the right end of the bar.
  QList<QAction*> popups = bar->actions();
  ASSERT_EQ(popups.size(), 6);
  ASSERT_TRUE(popups.at(4)->isSeparator());
  // With the separator gone, the index of a popup in the bar is the same as its index in the
  // expected list, and Help moves from 5 to 4.
  popups.removeAt(4);
  const QRect graph = bar->actionGeometry(popups.at(3));
  const QRect help = bar->actionGeometry(popups.at(4));
  // The gap of more than 100 pixels tells a right-aligned popup from one that merely follows its
  // neighbour.
  EXPECT_GT(help.left(), graph.right() + 100) << "the Help popup is not apart from the others";
  EXPECT_GE(help.right(), bar->width() - 16) << "the Help popup is not at the right end";

  for (std::size_t p = 0; p < expected.size(); ++p) {
    QAction* popup = popups.at(static_cast<qsizetype>(p));
    EXPECT_EQ(popup->text(), U(expected[p].Title)) << p;
    const QList<QAction*> items = popup->menu()->actions();
    ASSERT_EQ(static_cast<std::size_t>(items.size()), expected[p].Items.size()) << p;
    for (std::size_t i = 0; i < expected[p].Items.size(); ++i) {
      QAction* item = items.at(static_cast<qsizetype>(i));
      const auto& [text, command] = expected[p].Items[i];
      if (command == 0) {
        EXPECT_TRUE(item->isSeparator()) << p << "," << i;
        continue;
      }
      EXPECT_EQ(item->text(), U(text)) << p << "," << i;
      // The same object must stand in the menu and in the command lookup; an equal text on another
      // action would not do.
      EXPECT_EQ(window.ActionFor(command), item) << text;
      EXPECT_FALSE(item->objectName().isEmpty()) << text;
      EXPECT_TRUE(item->isEnabled()) << text;
      EXPECT_FALSE(item->isCheckable()) << text;
      EXPECT_TRUE(item->shortcuts().isEmpty()) << text << ": no key shows in menu 200";
    }
  }
}

TEST(TaxWindowTest, DispatchByNumberReachesTheHandlers) {
  // Declared before the window, so it is destroyed after it and can still answer while the window
  // goes away.
  ModalScript modal;
  TTaxWindow window(nullptr, kMainTitle);
  // Numbers without a handler are refused with false, and no dialog opens.
  EXPECT_FALSE(window.Dispatch(0));
  EXPECT_FALSE(window.Dispatch(205));

  // The result command, also from its menu item.
  window.ActionFor(CM_RESULT)->trigger();
  EXPECT_EQ(window.NoResult, 0);
  // An empty case has neither spouse nor children, so the deduction stays at its base; a spouse
  // and two children would raise it to 76500.
  EXPECT_STREQ(window.ResultSlots.ResultText[1], "48000");  // the deduction of an empty case

  // The answer has to be set up beforehand, because Dispatch does not return until the modal
  // dialog has ended.
  modal.Cancel();
  EXPECT_TRUE(window.Dispatch(CM_ABOUT));
  ASSERT_EQ(modal.Dialogs.size(), 1u);
  EXPECT_EQ(modal.Dialogs[0], U("Kavrelについて"));

  window.show();
  Enter(window, "1", "2", "100000");
  // The exit command goes through the same question as closing. With the answer No the window
  // stays open, yet Dispatch returns true, since the command was handled.
  modal.BoxAnswer = IDNO;
  EXPECT_TRUE(window.Dispatch(CM_EXIT));
  EXPECT_EQ(modal.Boxes.size(), 1u);
  EXPECT_TRUE(window.isVisible());
}

struct CloseCase {
  const char* Name;
  std::int16_t Dirty;
  // What the message box returns; 0 is a box dismissed without a choice. In the clean row no box
  // is expected, and IDNO there would keep the window open if one were shown.
  int Answer;
  bool Closes;
};

TEST(TaxWindowTest, CloseAsksOnlyWhileDirtyAndClosesOnlyOnYes) {
  const CloseCase cases[] = {
      {"clean", 0, IDNO, true},
      {"dirty, Yes", 1, IDYES, true},
      {"dirty, No", 1, IDNO, false},
      {"dirty, dismissed", 1, 0, false},
  };
  for (const CloseCase& c : cases) {
    // Each row gets its own script and window, so the box count starts at zero.
    ModalScript modal;
    modal.BoxAnswer = c.Answer;
    TTaxWindow window(nullptr, kMainTitle);
    window.show();
    if (c.Dirty) Enter(window, "1", "2", "100000");
    const TaxCase before = window.TaxCase;

    // close() returns whether the window accepted the close.
    EXPECT_EQ(window.close(), c.Closes) << c.Name;
    EXPECT_EQ(window.isVisible(), !c.Closes) << c.Name;
    ASSERT_EQ(modal.Boxes.size(), c.Dirty ? 1u : 0u) << c.Name;
    if (c.Dirty) {
      EXPECT_EQ(modal.Boxes[0].Text, U("終了してよろしいですか？")) << c.Name;
      EXPECT_EQ(modal.Boxes[0].Caption, U("前提条件が変更されています")) << c.Name;
      EXPECT_EQ(modal.Boxes[0].Icon, QMessageBox::Question) << c.Name;
      EXPECT_EQ(modal.Boxes[0].DefaultButton, U("はい(&Y)")) << c.Name;
    }
    // Even the answer Yes leaves the flag and the case as they were: closing neither saves nor
    // resets anything.
    EXPECT_EQ(window.IsDirty, c.Dirty) << c.Name;
    EXPECT_TRUE(SameBlock(before, window.TaxCase)) << c.Name;
  }
}

TEST(TaxWindowTest, OnlyTheRepaintListRepaints) {
  TTaxWindow window(nullptr, kMainTitle);
  FillBlack(window);
  window.show();  // the first show repaints: cleared to the window colour
  EXPECT_EQ(PixelAt(window, 5, 5), kWhite);

  FillBlack(window);
  window.DrawingArea().repaint();  // an ordinary paint shows the image as it is
  window.update();
  // update() only schedules a paint, so the event loop has to run before the pixel can prove that
  // the paint left the image alone.
  QApplication::processEvents();
  EXPECT_EQ(PixelAt(window, 5, 5), kBlack);

  window.setWindowState(Qt::WindowMaximized);  // maximize repaints
  // Read without running the event loop, so the repaint has to happen within the state change
  // itself.
  EXPECT_EQ(PixelAt(window, 5, 5), kWhite);

  // Blackened again before each further step; otherwise the white of the last repaint would hide a
  // missing one.
  FillBlack(window);
  window.setWindowState(Qt::WindowMinimized);  // minimizing does not
  EXPECT_EQ(PixelAt(window, 5, 5), kBlack);
  window.setWindowState(Qt::WindowNoState);  // restoring does
  EXPECT_EQ(PixelAt(window, 5, 5), kWhite);

  FillBlack(window);
  QEvent theme(QEvent::ThemeChange);
  // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
  QApplication::sendEvent(&window, &theme);
  EXPECT_EQ(PixelAt(window, 5, 5), kWhite);
}

TEST(TaxWindowTest, AboutBoxShowsItsLinesTopToBottomAndChangesNothing) {
  ModalScript modal;
  std::vector<std::pair<int, QString>> lines;  // y, text of each label
  QPixmap icon;
  QString ok_text;
  // Runs while CmAbout below is showing its dialog. It copies out what the later checks need, so
  // that they do not touch the dialog after it has ended.
  modal.Step([&](QDialog& dialog) {
    // The cast to a reference throws if the box is not a TDialog, which fails the test instead of
    // going on with a wrong type.
    auto& about = dynamic_cast<TDialog&>(dialog);
    about.Build();
    for (QLabel* label : about.findChildren<QLabel*>()) {
      if (!label->pixmap().isNull()) icon = label->pixmap();
      lines.emplace_back(label->y(), label->pixmap().isNull() ? label->text() : U("[icon]"));
    }
    ok_text = qobject_cast<QPushButton*>(about.Control(IDOK))->text();
    lines.emplace_back(about.Control(IDOK)->y(), U("[OK]"));
    EXPECT_EQ(about.font().styleHint(), QFont::Serif);
    EXPECT_EQ(about.font().pointSize(), 10);
    // Ends the modal dialog, so that CmAbout can return.
    about.accept();
  });
  TTaxWindow window(nullptr, kMainTitle);
  window.CmAbout();

  ASSERT_EQ(modal.Dialogs.size(), 1u);
  EXPECT_EQ(modal.Dialogs[0], U("Kavrelについて"));
  // findChildren does not list labels by position, so they are sorted by y; after that an index
  // means the place from the top.
  std::sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.first < b.first; });
  // Six labels, one of them the icon, and the OK button.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0].second, U("Kavrel"));
  EXPECT_EQ(lines[1].second, U("Kavrel ver 0.2"));
  EXPECT_EQ(lines[2].second, U("[icon]"));
  for (std::size_t i = 3; i < 6; ++i) EXPECT_FALSE(lines[i].second.isEmpty()) << i;
  EXPECT_EQ(lines[6].second, U("[OK]"));
  EXPECT_EQ(ok_text, U("&OK"));
  EXPECT_EQ(icon.size(), QSize(32, 32));

  EXPECT_EQ(window.NoResult, 1);
  EXPECT_EQ(window.IsDirty, 0);
  EXPECT_EQ(window.IsNewFile, 1);
}

}  // namespace
}  // namespace kavrel
