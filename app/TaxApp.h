// The application: creates the main window, runs the event loop until the
// window closes, and keeps the exit status. Answers the end of the desktop
// session with the main window's close question.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

class QApplication;
class QSessionManager;
class QTranslator;

namespace kavrel {

class TTaxWindow;

class TTaxApp {
 public:
  // `name` is the application's name, the caption of its own error boxes.
  // Creates the Qt application from argc and argv unless one exists already
  // (tests make their own), with Qt's own texts in the user's language;
  // argc and argv must outlive the object.
  TTaxApp(const char* name, int& argc, char** argv);
  virtual ~TTaxApp();
  TTaxApp(const TTaxApp&) = delete;
  TTaxApp& operator=(const TTaxApp&) = delete;

  // Creates the main window (not yet shown).
  virtual void InitMainWindow();

  // The case file that Run opens once the window is shown, exactly as File
  // Open opens a chosen file (its checks, messages, caption and flags).
  // `path` is the file system's bytes as given; a relative path is taken
  // from the current folder. Empty: none.
  void OpenAtStart(std::string path) { start_file_ = std::move(path); }

  // InitMainWindow, shows the main window, opens the start file if there is
  // one, and runs the event loop until the window closes; leaves the exit
  // code in Status (0 after a normal close, -3 when there is no main window).
  void Run();

  // Whether the desktop session may end now. Not dirty: yes, without asking
  // for interaction. Dirty: `allows_interaction` is asked; without
  // interaction the answer is no (unsaved preconditions), else the main
  // window's close question decides. A yes lets the later close pass.
  bool AllowSessionEnd(const std::function<bool()>& allows_interaction);

  // Whether the process should end once Run returns, without destroying the
  // application: Qt's Wayland plugin (Qt 6.4) can wait for good while it is
  // torn down, its event thread waiting for a read that never comes.
  static bool EndsWithoutTeardown();

  const std::string& Name() const { return name_; }
  TTaxWindow* MainWindow() const { return main_window_.get(); }

  int Status = 0;

 private:
  void CommitData(QSessionManager& manager);

  std::string name_;
  std::string start_file_;
  std::unique_ptr<QApplication> own_application_;
  std::unique_ptr<QTranslator> qt_translation_;
  std::unique_ptr<TTaxWindow> main_window_;
};

}  // namespace kavrel
