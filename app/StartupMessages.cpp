/*
 * Collects Qt's messages in one process-wide state while a guard lives. The guard's constructor
 * installs Hold as the handler, Hold stores copies under the lock, and the destructor restores the
 * earlier handler and replays them in order. A fatal message that mentions a platform plugin
 * leaves this path: its text and the held ones are turned into one line, and the process ends
 * there. The state is shared, so guards must not overlap: a second one would clear the first one's
 * messages and overwrite its saved handler.
 */
#include "app/StartupMessages.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include <QDir>
#include <QLibraryInfo>
#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>

#include "platform/text/TextEscapes.h"
#include "platform/text/Translation.h"

namespace kavrel {

namespace {

// A message held back, with what its context pointed to.
struct HeldMessage {
  QtMsgType Type;
  // Copies, because the context's pointers need not outlive the handler call.
  std::string File, Function, Category;
  int Line;
  QString Text;
};

struct Held {
  std::mutex Lock;
  std::string Program = "kavrel";
  QtMessageHandler Previous = nullptr;
  std::vector<HeldMessage> Messages;
};

Held& State() {
  static Held held;
  return held;
}

// The value of an environment variable, printable, or "not set".
std::string Describe(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return Fill(Tr("%s is not set"), {name});
  std::string shown = std::string(name) + "=";
  // Stops at 120 bytes, counting the name and "=", so that a long value cannot flood the line.
  for (const char* p = value; *p != '\0' && shown.size() < 120; ++p)
    shown.push_back(*p >= 0x20 && *p < 0x7F ? *p : '?');
  return shown;
}

// "platform "xcb"" or "platforms "wayland", "xcb"": the platform plugins Qt
// named in its messages ("... plugin "xcb" ..."), else what it was told to try.
std::string PluginsTried(const std::vector<HeldMessage>& messages) {
  std::string tried;
  int count = 0;
  for (const HeldMessage& message : messages) {
    const qsizetype mark = message.Text.indexOf(QLatin1String("platform plugin \""));
    if (mark < 0) continue;
    // 17 is the length of the searched text, its opening quote included, so this is the name's
    // first character.
    const qsizetype start = mark + 17;
    const qsizetype end = message.Text.indexOf(QLatin1Char('"'), start);
    if (end < 0) continue;
    const std::string name = message.Text.mid(start, end - start).toStdString();
    // Searched with its quotes, so that "wayland" is not taken as already listed when only
    // "wayland-egl" is.
    if (tried.find('"' + name + '"') != std::string::npos) continue;
    tried += (tried.empty() ? "\"" : ", \"") + name + '"';
    ++count;
  }
  if (count > 0) return Fill(count == 1 ? Tr("platform %s") : Tr("platforms %s"), {tried});
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform == nullptr || *platform == '\0') return Tr("default platform");
  return Fill(Tr("platform %s"), {'"' + std::string(platform) + '"'});
}

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// True when Qt has no Wayland platform plugin: it said it could not find
// one, or, in a Wayland-only session (no DISPLAY), its platform plugins'
// folder holds none.
bool WaylandPluginMissing(const std::vector<HeldMessage>& messages) {
  for (const HeldMessage& message : messages)
    if (message.Text.contains(QLatin1String("Could not find the Qt platform plugin \"wayland\"")))
      return true;
  // With DISPLAY set, a missing Wayland plugin need not be the cause, so the folder is not looked
  // at.
  if (!IsSet("WAYLAND_DISPLAY") || IsSet("DISPLAY")) return false;
  const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QLatin1String("/platforms"));
  // A folder that does not exist lists nothing too, and so counts as having no plugin.
  return platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

[[noreturn]] void ExitWithoutDisplay(const Held& held) {
  std::string line =
      Fill(Tr("%1$s: cannot open a display (tried Qt's %2$s; %3$s, %4$s); %1$s needs an X11 or "
              "Wayland display"),
           {held.Program, PluginsTried(held.Messages), Describe("DISPLAY"),
            Describe("WAYLAND_DISPLAY")});
  if (WaylandPluginMissing(held.Messages))
    line += Tr("; Qt's Wayland platform plugin is not installed (package qt6-wayland)");
  // The line feed is added after the escaping, which would otherwise escape it as well.
  line = EscapedControls(line) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  // _exit runs no exit handlers or static destructors and flushes no streams, hence the flush
  // before it.
  _exit(1);
}

void Pass(QtMessageHandler handler, const HeldMessage& message) {
  // The context only points into the message's strings, so it is good for this call alone. Empty
  // file and function names become null again, as Qt gives them when unknown.
  const QMessageLogContext context(
      message.File.empty() ? nullptr : message.File.c_str(), message.Line,
      message.Function.empty() ? nullptr : message.Function.c_str(), message.Category.c_str());
  handler(message.Type, context, message.Text);
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  Held& held = State();
  std::unique_lock<std::mutex> lock(held.Lock);
  held.Messages.push_back({type, context.file ? context.file : "",
                           context.function ? context.function : "",
                           context.category ? context.category : "default", context.line, text});
  // The fatal message is already stored at this point, so both ways below find it last in the
  // list.
  if (type != QtFatalMsg) return;
  if (text.contains(QLatin1String("platform plugin"))) ExitWithoutDisplay(held);
  // Another fatal message: Qt's own way, after what came before it.
  for (const HeldMessage& message : held.Messages) Pass(held.Previous, message);
  // Emptied so that the guard's destructor cannot pass the same messages on twice.
  held.Messages.clear();
}

}  // namespace

StartupMessageGuard::StartupMessageGuard(const char* program) {
  Held& held = State();
  const std::lock_guard<std::mutex> lock(held.Lock);
  if (program != nullptr && *program != '\0') {
    const std::string path = program;
    // Without a slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole name;
    // "/usr/bin/kavrel" is cut at 9.
    held.Program = path.substr(path.rfind('/') + 1);
  }
  held.Messages.clear();
  // Installed under the lock, so that a message from another thread waits in Hold until Previous
  // is set.
  held.Previous = qInstallMessageHandler(Hold);
}

StartupMessageGuard::~StartupMessageGuard() {
  Held& held = State();
  std::vector<HeldMessage> messages;
  {
    const std::lock_guard<std::mutex> lock(held.Lock);
    qInstallMessageHandler(held.Previous);
    // Taken out under the lock but replayed after it is released, so the earlier handler runs
    // without holding it.
    messages.swap(held.Messages);
  }
  for (const HeldMessage& message : messages) Pass(held.Previous, message);
}

}  // namespace kavrel
