#include "app/TaxApp.h"

#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QLocale>
#include <QSessionManager>
#include <QTranslator>

#include "app/Caption.h"
#include "app/QtTranslation.h"
#include "app/StartupMessages.h"
#include "app/TaxWindow.h"
#include "platform/widgets/WindowSystem.h"

namespace kavrel {

namespace {

constexpr int kNoMainWindow = -3;

// The path from the current folder when it is relative, its bytes kept as
// they are; unchanged when the current folder cannot be known.
std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.native();
}

}  // namespace

TTaxApp::TTaxApp(const char* name, int& argc, char** argv) : name_(name != nullptr ? name : "") {
  if (QCoreApplication::instance() == nullptr) {
    // Without a display this ends the process with one line and status 1.
    const StartupMessageGuard guard(argc > 0 ? argv[0] : nullptr);
    own_application_ = std::make_unique<QApplication>(argc, argv);
    // Matches the desktop entry, so that desktops find the icon; no display
    // name, which desktops would append to the caption.
    QGuiApplication::setDesktopFileName(QStringLiteral("kavrel"));
    // The user's UI languages, as LANGUAGE, LC_ALL, LC_MESSAGES and LANG give them.
    qt_translation_ = InstallQtTranslation(QLocale::system());
  }
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::connect(gui, &QGuiApplication::commitDataRequest, gui,
                     [this](QSessionManager& manager) { CommitData(manager); });
  }
}

TTaxApp::~TTaxApp() {
  // The window goes before the Qt application it lives in.
  main_window_.reset();
  if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QObject::disconnect(gui, &QGuiApplication::commitDataRequest, gui, nullptr);
  }
}

void TTaxApp::InitMainWindow() { main_window_ = std::make_unique<TTaxWindow>(nullptr, kMainTitle); }

void TTaxApp::Run() {
  InitMainWindow();
  if (main_window_ == nullptr) {
    Status = kNoMainWindow;
    return;
  }
  main_window_->show();
  if (!start_file_.empty()) main_window_->OpenCaseFile(AbsolutePath(start_file_));
  Status = QApplication::exec();
}

bool TTaxApp::EndsWithoutTeardown() { return OnWayland(); }

bool TTaxApp::AllowSessionEnd(const std::function<bool()>& allows_interaction) {
  if (main_window_ == nullptr || main_window_->IsDirty == 0) return true;
  if (!allows_interaction()) return false;
  if (!main_window_->CanClose()) return false;
  main_window_->ApproveClose();
  return true;
}

void TTaxApp::CommitData(QSessionManager& manager) {
  bool asked = false;
  const bool allow = AllowSessionEnd([&manager, &asked] {
    asked = true;
    return manager.allowsInteraction();
  });
  if (asked) manager.release();
  if (!allow) manager.cancel();
}

}  // namespace kavrel
