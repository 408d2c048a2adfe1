// The cell font is chosen on first use, and what waits for it runs from the
// event loop once it is there. A program of its own, so that nothing has
// loaded the font before the test does.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

#include <memory>

#include "platform/paint/CellFont.h"

namespace kavrel {
namespace {

TEST(CellFontLoad, TasksWaitForTheFirstUseAndRunFromTheEventLoop) {
  int before = 0;
  int gone = 0;
  QObject context;
  auto short_lived = std::make_unique<QObject>();
  CellFont::WhenLoaded(&context, [&] { ++before; });
  CellFont::WhenLoaded(short_lived.get(), [&] { ++gone; });
  QCoreApplication::processEvents();
  EXPECT_EQ(before, 0) << "nothing has used the font yet";

  short_lived.reset();
  CellFont::Instance();
  EXPECT_EQ(before, 0) << "not within the first use itself";
  QCoreApplication::processEvents();
  EXPECT_EQ(before, 1);
  EXPECT_EQ(gone, 0) << "a task whose context is gone never runs";

  // Once the font is there, a task still runs from the event loop.
  int after = 0;
  CellFont::WhenLoaded(&context, [&] { ++after; });
  EXPECT_EQ(after, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(after, 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1) << "each task runs once";
}

}  // namespace
}  // namespace kavrel
