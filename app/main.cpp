// The entry: the command line first (help, version and usage errors without
// a display), then the application "TaxApp", run until its window closes;
// its status is the exit code.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/TaxApp.h"
#include "platform/files/StandardDescriptors.h"
#include "platform/text/Translation.h"

namespace {

constexpr int kUsageError = 2;

int Print(std::FILE* stream, const std::string& text, int status) {
  std::fwrite(text.data(), 1, text.size(), stream);
  return std::fflush(stream) == 0 ? status : kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  // Before Qt opens anything: the display connection must not become a
  // closed standard descriptor.
  kavrel::OpenClosedStandardDescriptors();
  kavrel::SetUpMessageLanguage();
  const kavrel::CommandLine line = kavrel::ParseCommandLine(argc, argv);
  switch (line.Asked) {
    case kavrel::CommandLine::Action::Help:
      return Print(stdout, kavrel::HelpText(), 0);
    case kavrel::CommandLine::Action::Version:
      return Print(stdout, kavrel::VersionText(), 0);
    case kavrel::CommandLine::Action::UsageError:
      Print(stderr, kavrel::UsageErrorText(line.Error), kUsageError);
      return kUsageError;
    case kavrel::CommandLine::Action::Run:
      break;
  }
  // Qt sees its own options only.
  std::vector<std::string> qt_arguments = line.QtArguments;
  std::vector<char*> qt_argv;
  for (std::string& argument : qt_arguments) qt_argv.push_back(argument.data());
  qt_argv.push_back(nullptr);
  int qt_argc = static_cast<int>(qt_arguments.size());

  kavrel::TTaxApp app("TaxApp", qt_argc, qt_argv.data());
  app.OpenAtStart(line.CaseFile);
  app.Run();
  // Its windows are closed and every file is written; the compositor frees
  // the rest with the connection.
  if (kavrel::TTaxApp::EndsWithoutTeardown()) {
    std::fflush(nullptr);
    std::_Exit(app.Status);
  }
  return app.Status;
}
