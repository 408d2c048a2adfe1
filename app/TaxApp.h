// The application: creates the main window, runs the event loop until the
// window closes, and keeps the exit status. Answers the end of the desktop
// session with the main window's close question.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QApplication;
class QSessionManager;

namespace kavrel {

class TTaxWindow;

class TTaxApp {
 public:
  // `name` is the application's name, the caption of its own error boxes.
  // Creates the Qt application from argc and argv unless one exists already
  // (tests make their own); argc and argv must outlive the object.
  TTaxApp(const char* name, int& argc, char** argv);
  virtual ~TTaxApp();
  TTaxApp(const TTaxApp&) = delete;
  TTaxApp& operator=(const TTaxApp&) = delete;

  // Creates the main window (not yet shown).
  virtual void InitMainWindow();

  // InitMainWindow, shows the main window and runs the event loop until it
  // closes; leaves the exit code in Status (0 after a normal close, -3 when
  // there is no main window).
  void Run();

  // Whether the desktop session may end now. Not dirty: yes, without asking
  // for interaction. Dirty: `allows_interaction` is asked; without
  // interaction the answer is no (unsaved preconditions), else the main
  // window's close question decides. A yes lets the later close pass.
  bool AllowSessionEnd(const std::function<bool()>& allows_interaction);

  const std::string& Name() const { return name_; }
  TTaxWindow* MainWindow() const { return main_window_.get(); }

  int Status = 0;

 private:
  void CommitData(QSessionManager& manager);

  std::string name_;
  std::unique_ptr<QApplication> own_application_;
  std::unique_ptr<TTaxWindow> main_window_;
};

}  // namespace kavrel
