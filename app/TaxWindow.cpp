// TTaxWindow: construction, command dispatch, the close protocol, the
// caption and the About command.
#include "app/TaxWindow.h"

#include <cstring>
#include <string_view>

#include <QCloseEvent>
#include <QIcon>

#include "app/Caption.h"
#include "app/CommandTable.h"
#include "app/resources/Resources.h"
#include "display/DrawingArea.h"
#include "platform/paint/CellFont.h"
#include "platform/paint/QtText.h"
#include "platform/widgets/Dialog.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/Modal.h"
#include "platform/widgets/RetainedSurface.h"

// The icon lives in the application library; a static library's resources
// are registered by hand. Outside any namespace, as Qt requires.
static void RegisterResources() { Q_INIT_RESOURCE(resources); }

namespace kavrel {

namespace {

constexpr const char* kUntitled = "[\x96\xb3\x91\xe8]";  // [無題]
constexpr std::string_view kCloseQuestion =              // 終了してよろしいですか？
    "\x8f\x49\x97\xb9\x82\xb5\x82\xc4\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9"
    "\x81\x48";
constexpr std::string_view kCloseCaption =  // 前提条件が変更されています
    "\x91\x4f\x92\xf1\x8f\xf0\x8c\x8f\x82\xaa\x95\xcf\x8d\x58\x82\xb3\x82\xea\x82\xc4\x82\xa2"
    "\x82\xdc\x82\xb7";

}  // namespace

TTaxWindow::TTaxWindow(QWidget* parent, const char* title) : QMainWindow(parent) {
  // The title never shows: the untitled caption set at the end replaces it.
  setWindowTitle(FromCp932(title != nullptr ? title : ""));
  RegisterResources();
  setWindowIcon(QIcon(QString::fromLatin1(kIconResource)));
  BuildMenu();
  // The three precondition texts start empty, the whole block cleared at
  // once, as File New clears it.
  std::memset(&TaxCase, 0, sizeof TaxCase);
  // The drawing area 610 × 326 below the menu bar, where the table and the
  // graph keep their positions. The window keeps its minimize and maximize
  // boxes but cannot be sized by dragging, and opens at the top-left corner
  // of the screen (TaxWindowFrame.cpp, at the first show).
  surface_ = new RetainedSurface(kDrawingAreaWidth, kDrawingAreaHeight, this);
  surface_->setObjectName(QStringLiteral("DrawingArea"));
  setCentralWidget(surface_);
  connect(surface_, &RetainedSurface::RepaintRequested, this, &TTaxWindow::RepaintClientArea);
  // The text cells of the table and the graph are composed as soon as the
  // cell font is loaded (by the first dialog, or the first text drawn), so
  // that the first result costs what later ones cost, while start-up loads
  // no font it does not show.
  CellFont::WhenLoaded(this, [this] { PrepareTextCells(); });
  // A case file dropped on the window opens as Open opens it.
  setAcceptDrops(true);
  // No case file yet, no result to paint, nothing unsaved; the first Save
  // asks for a file name.
  FileName.clear();
  NoResult = 1;
  IsNewFile = 1;
  IsDirty = 0;
  SetUntitledCaption();
}

TTaxWindow::~TTaxWindow() = default;

bool TTaxWindow::Dispatch(int command) {
  const WindowCommand* row = FindWindowCommand(command);
  if (row == nullptr) return false;
  (this->*row->Handler)();
  return true;
}

void TTaxWindow::CmExit() { close(); }

void TTaxWindow::CmAbout() {
  // The About box has no behaviour of its own; its result is ignored.
  ExecDialog(new TDialog(this, AboutTemplate()));
}

bool TTaxWindow::CanClose() {
  if (IsDirty == 0) return true;
  return MessageBox(this, kCloseQuestion, kCloseCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void TTaxWindow::closeEvent(QCloseEvent* event) {
  if (close_approved_ || CanClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TTaxWindow::SetUntitledCaption() { SetCaption(MainCaption(kUntitled)); }

void TTaxWindow::SetCaption(std::string_view cp932) { setWindowTitle(FromCp932(cp932)); }

}  // namespace kavrel
