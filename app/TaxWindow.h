// The main window: the one owner of the open case's state, its menu and
// command dispatch, painting and the close confirmation.
//
// Member definitions are split by subsystem:
//   TaxWindow.cpp         construction, dispatch, close, caption, About
//   TaxWindowMenu.cpp     the menu bar from menu 200, the drawing area's menu
//   TaxWindowRepaint.cpp  the repaint list, the drawing area's device context
//   TaxWindowFrame.cpp    the frame's place, maximize, the size kept while not maximized
//   TaxWindowInput.cpp    CmInput, ShowInputEcho
//   TaxWindowFile.cpp     File commands, ReadCaseFile, WriteCaseFile, file caption
//   TaxWindowDrop.cpp     a case file dropped on the window
//   TaxWindowDisplay.cpp  CmResult, CmGraph, the table and graph painters
//   TaxWindowOutput.cpp   CmCopyTable, CmSavePicture, the drawing area's picture
//   TaxWindowPrint.cpp    CmPrint, CmSavePdf, the result's page
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QMainWindow>

#include "case/TaxCase.h"
#include "display/ResultPage.h"
#include "platform/paint/DeviceContext.h"
#include "tax/ResultSlots.h"

class QAction;
class QImage;
class QMenu;

namespace kavrel {

class RetainedSurface;

class TTaxWindow : public QMainWindow {
  Q_OBJECT
 public:
  // `title` is CP932; it never shows, the untitled caption replaces it.
  TTaxWindow(QWidget* parent, const char* title);
  ~TTaxWindow() override;

  // --- State of the open case -------------------------------------------
  std::string FileName;        // path bytes of the case file last read or written; empty: none
  std::int16_t IsNewFile = 1;  // 1: the next Save asks for a file name
  std::int16_t IsDirty = 0;    // 1: preconditions entered since the last load or save
  std::int16_t NoResult = 1;   // 1 until the first result is computed
  kavrel::ResultSlots ResultSlots{};
  kavrel::TaxCase TaxCase{};
  // The preconditions ResultSlots was computed from, recorded by CmResult.
  kavrel::TaxCase ResultCase{};

  // --- Commands -----------------------------------------------------------
  // Runs the handler that the command table (app/CommandTable.h) gives for
  // a command number; false for a number the table does not hold.
  bool Dispatch(int command);
  void CmFileNew();
  void CmFileOpen();
  void CmFileSave();
  void CmFileSaveAs();
  void CmExit();  // starts the close, which asks CanClose
  void CmInput();
  void CmResult();
  void CmGraph();
  void CmAbout();
  // The result leaves the window (TaxWindowOutput.cpp); both do nothing
  // before the first result. The table as text, as HTML and the drawing
  // area's picture onto the clipboard:
  void CmCopyTable();
  // The drawing area's picture as a PNG file chosen in the save dialog.
  void CmSavePicture();
  // The result's page (display/ResultPage.h) on a printer chosen in the
  // print dialog, on the printer's default paper (A4 where it has none).
  void CmPrint();
  // The result's page as a PDF file chosen in the save dialog.
  void CmSavePdf();

  // --- Close protocol -----------------------------------------------------
  // True when the window may close: at once while IsDirty is 0, else only
  // on an explicit Yes to the close question (No, a dismissed box or a box
  // that could not be shown keep the window). Changes no state.
  bool CanClose();
  // The next close proceeds without asking: the question was already
  // answered Yes for the end of the desktop session. Preconditions entered
  // afterwards (a session end that was cancelled) take the approval back.
  void ApproveClose() { close_approved_ = true; }

  // --- Input (TaxWindowInput.cpp) ------------------------------------------
  void ShowInputEcho();

  // --- Case file (TaxWindowFile.cpp) ----------------------------------------
  // What Open does once its dialog gave a path: reads the case file at
  // `path` (the file system's bytes), then shows its name in the caption, or
  // tells why it could not be read. Unsaved input is replaced without a
  // question. The command line and a dropped file open cases through it.
  void OpenCaseFile(const std::string& path);
  // 1 on success, 0 on failure (state unchanged). `path` is the file's bytes
  // as the file system has them (from the command line as given, from the
  // file dialog through PathBytes); FileName keeps exactly these bytes, so
  // that Save writes the file that was read.
  int ReadCaseFile(const std::string& path);
  int WriteCaseFile(const std::string& path);
  void ShowFileCaption(const std::string& path);

  // --- Caption (TaxWindow.cpp) -----------------------------------------------
  // "相続税額: [無題]".
  void SetUntitledCaption();
  // Sets the window caption from CP932 bytes.
  void SetCaption(std::string_view cp932);

  // --- Painting (TaxWindowDisplay.cpp) --------------------------------------
  // Paints the table and then the graph; both do nothing while NoResult is 1.
  void Paint(DeviceContext& dc);
  void PaintResultTable(DeviceContext& dc);
  void ShowResultTable();
  void PaintGraph(DeviceContext& dc);
  void PaintGraphBars(DeviceContext& dc, std::int16_t x, std::int16_t y);
  void ShowGraph();
  static double TaxOnShare(double share);

  // A device context on the drawing area's retained image, and its release,
  // which shows what was painted.
  std::unique_ptr<DeviceContext> GetDC();
  void ReleaseDC(std::unique_ptr<DeviceContext> dc);

  // The drawing area and the menus' actions (by command number), for tests.
  RetainedSurface& DrawingArea() const { return *surface_; }
  QAction* ActionFor(int command) const;

  // A repaint in the full sense: the drawing area cleared to the window
  // colour, then Paint. Runs on the events of the repaint list only: the
  // first show, restore from minimized, maximize or restore, a change of the
  // drawing area's size, a change of screen or device pixel ratio, a change
  // of theme or palette, and an expose of the drawing area because another
  // window, a dialog or a message box uncovered it (not the closing of the
  // program's own menus and tooltips). Every other paint, the commands'
  // included, only shows the retained image.
  void RepaintClientArea();

  // The window's size while it is neither maximized, full screen nor
  // minimized: the drawing area 610 × 326 below the menu bar.
  QSize NormalSize() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A drop of one local file opens it as Open does; anything else, or any
  // drop while a dialog or message box runs, is refused.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A right click in the drawing area, or the keyboard's menu request,
  // opens the drawing area's menu.
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void BuildMenu();
  // The drawing area's menu and the keys that open it (Shift+F10, Menu).
  void BuildDrawingAreaMenu();
  void ShowDrawingAreaMenu(const QPoint& global_pos);
  // The drawing area's commands are enabled once a result exists.
  void UpdateOutputActions();
  // The drawing area as shown: its 610 × 326 logical pixels, one image pixel
  // each, whatever the device pixel ratio.
  QImage DrawingAreaPicture() const;
  // The page of the result as the drawing area shows it, dated today.
  ResultPageContent PageContent() const;
  // The drawing area's description for assistive technology: the table of
  // the result, set by the result command (nothing else changes it).
  void UpdateAccessibleDescription();
  // Composes the text cells the table and the graph will draw, in the
  // drawing area's format and ratio, so that the first result only copies
  // them. Runs once the cell font is loaded.
  void PrepareTextCells();
  // Repaints for the events of the repaint list that reach the window.
  void RepaintOnStateChange(Qt::WindowStates old_state);
  void WatchScreen();
  // Before the first mapping: no sizing by dragging, the frame at the
  // top-left corner of the screen's work area.
  void PlaceFrame();
  // Sets a size other than NormalSize back while not maximized, once for
  // each wrong size, so that a window manager that insists is not fought.
  void KeepNormalSize();
  // On a change of the window's state: the resize step off while maximized
  // (and the maximize asked for again where the step kept the size), back
  // on in the normal state.
  void FollowFrameState();
  // Whether the maximize kept the normal size, checked once the manager has
  // answered it (or after `checks_left` more waits); if so, asked for again
  // without the step.
  void CheckMaximizeSettled(int checks_left);

  RetainedSurface* surface_ = nullptr;
  bool size_check_queued_ = false;
  QSize set_back_from_;
  bool redoing_maximize_ = false;
  bool maximize_answered_ = false;  // moved or sized since the maximized state came
  QMenu* drawing_area_menu_ = nullptr;
  bool shown_once_ = false;
  bool close_approved_ = false;
  // The result the graph on the drawing area was painted from; none while
  // no graph is shown.
  std::optional<kavrel::ResultSlots> graph_shown_;
};

}  // namespace kavrel
