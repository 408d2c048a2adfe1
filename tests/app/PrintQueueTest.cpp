// Printing to a real queue: a CUPS daemon of the test's own (private
// configuration, spool, temporary folder and socket) with a queue whose
// device is a file and whose one filter passes the job's bytes through, so
// that the file receives exactly what the program sent. The window's print
// command goes through the print dialog, accepted through the modal seam,
// and the file must hold the page that PDFとして保存 writes; on a queue whose
// default paper is letter, the same page on letter.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTranslator>

#include "app/QtTranslation.h"
#include "app/TaxWindow.h"
#include "app/resources/Commands.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TaxCases.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/ModalScript.h"
#include "tests/support/qt/PdfProbe.h"
#include "tests/support/qt/QtStrings.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;
using namespace test;

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kLpadmin = "/usr/sbin/lpadmin";
constexpr const char* kLpstat = "/usr/bin/lpstat";

// A printer description whose one filter (gziptoany, which copies what is
// not compressed) takes a PDF to the device unchanged, on A4 or letter
// (A4 its default). A queue
// without one (raw) writes nothing to a file device.
constexpr const char* kPassThroughPpd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "KAVREL.PPD"
*Manufacturer: "Kavrel"
*Product: "(File)"
*ModelName: "Kavrel test file"
*ShortNickName: "Kavrel test file"
*NickName: "Kavrel test file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*cupsFilter: "application/pdf 0 gziptoany"
*OpenUI *PageSize: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*ImageableArea Letter: "0 0 612 792"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
*PaperDimension Letter: "612 792"
)ppd";

void WriteText(const fs::path& path, const std::string& text) { WriteBytes(path.string(), text); }

// The daemon and its one queue, "kavrel", the default destination, printing
// into JobFile(). Stopped when destroyed.
class PrivateCups {
 public:
  PrivateCups() : root_(TempFolder::Access::Everyone) {
    const fs::path dir = root_.Path();
    for (const char* sub : {"conf", "spool", "tmp", "cache", "state", "log"})
      fs::create_directory(dir / sub);
    // The filters run as lp, in the temporary folder.
    fs::permissions(dir / "tmp", fs::perms::all);
    WriteText(dir / "conf/cupsd.conf", "Listen " + Socket() +
                                           "\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                                           "DefaultAuthType None\n"
                                           "<Location />\n  Order allow,deny\n  Allow all\n"
                                           "</Location>\n");
    WriteText(dir / "conf/cups-files.conf",
              "ServerRoot " + (dir / "conf").string() + "\nRequestRoot " +
                  (dir / "spool").string() + "\nTempDir " + (dir / "tmp").string() + "\nCacheDir " +
                  (dir / "cache").string() + "\nStateDir " + (dir / "state").string() +
                  "\nErrorLog " + (dir / "log/error_log").string() + "\nAccessLog " +
                  (dir / "log/access_log").string() + "\nPageLog " +
                  (dir / "log/page_log").string() +
                  "\nFileDevice Yes\nUser lp\nGroup lp\nSystemGroup root\n");
    WriteText(dir / "kavrel.ppd", kPassThroughPpd);
    std::string conf = (dir / "conf/cupsd.conf").string();
    std::string files = (dir / "conf/cups-files.conf").string();
    std::string program = kCupsd, foreground = "-f", c = "-c", s = "-s";
    char* argv[] = {program.data(), foreground.data(), c.data(), conf.data(),
                    s.data(),       files.data(),      nullptr};
    // The daemon ends with the test, should the test be killed.
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::execv(kCupsd, argv);
      ::_exit(127);
    }
    if (pid_ < 0) {
      pid_ = 0;
      return;
    }
    // Up to ten seconds for the scheduler to answer.
    for (int i = 0; i < 100 && !running_; ++i) {
      running_ = RunProgram(kLpstat, {"-h", Socket(), "-r"}).Out == "scheduler is running\n";
      if (!running_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!running_) return;
    const ProgramResult added =
        RunProgram(kLpadmin, {"-h", Socket(), "-p", "kavrel", "-v", "file://" + JobFile(), "-P",
                              (dir / "kavrel.ppd").string(), "-E"});
    const ProgramResult made_default = RunProgram(kLpadmin, {"-h", Socket(), "-d", "kavrel"});
    running_ = added.Status == 0 && made_default.Status == 0;
    if (!running_) setup_error_ = added.Err + made_default.Err;
  }
  ~PrivateCups() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  bool Running() const { return running_; }
  std::string Socket() const { return root_.File("cups.sock"); }
  std::string JobFile() const { return root_.File("job.pdf"); }
  // Why it is not running: lpadmin's messages, or the daemon's log.
  std::string Problem() const {
    if (!setup_error_.empty()) return setup_error_;
    std::ifstream log(root_.File("log/error_log"));
    return std::string(std::istreambuf_iterator<char>(log), {});
  }

  // Makes `paper` ("Letter") the queue's default paper.
  bool SetDefaultPaper(const std::string& paper) const {
    return RunProgram(kLpadmin, {"-h", Socket(), "-p", "kavrel", "-o", "PageSize=" + paper})
               .Status == 0;
  }

  // Waits (up to thirty seconds) for the job's file to hold a whole PDF.
  bool WaitForJob() const {
    for (int i = 0; i < 300; ++i) {
      std::ifstream file(JobFile(), std::ios::binary);
      const std::string bytes(std::istreambuf_iterator<char>(file), {});
      if (bytes.starts_with("%PDF-") && bytes.find("%%EOF") != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

 private:
  TempFolder root_;
  pid_t pid_ = 0;
  bool running_ = false;
  std::string setup_error_;
};

TEST(PrintQueue, ThePrintCommandPutsTheSavedPdfsPageOnTheDefaultQueue) {
  if (::geteuid() != 0) GTEST_SKIP() << "a CUPS daemon of the test's own needs root";
  if (::access(kCupsd, X_OK) != 0 || ::access(kLpadmin, X_OK) != 0)
    GTEST_SKIP() << "no CUPS daemon and lpadmin (packages cups-daemon, cups-client)";
  const PrivateCups cups;
  if (!cups.Running()) GTEST_SKIP() << "the CUPS daemon did not start: " << cups.Problem();
  // Before Qt's print support asks for printers, which it does once.
  ::setenv("CUPS_SERVER", cups.Socket().c_str(), 1);
  const std::unique_ptr<QTranslator> japanese = InstallQtTranslation(QLocale(QLocale::Japanese));

  TTaxWindow window(nullptr, "");
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.TaxCase = MakeCase("1", "2", "100000");
  window.Dispatch(CM_RESULT);
  window.Dispatch(CM_GRAPH);

  ModalScript script;
  QString title;
  QString printer;
  script.Step([&](QDialog& dialog) {
    auto* print_dialog = dynamic_cast<QPrintDialog*>(&dialog);
    ASSERT_NE(print_dialog, nullptr);
    title = dialog.windowTitle();
    printer = print_dialog->printer()->printerName();
    dialog.accept();
  });
  QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(script.Dialogs.size(), 1u);
  EXPECT_TRUE(script.Boxes.empty()) << script.Boxes[0].Text.toStdString();
  if (japanese) {
    EXPECT_EQ(title, U("印刷"));
  }
  EXPECT_EQ(printer, QStringLiteral("kavrel"));
  ASSERT_TRUE(cups.WaitForJob()) << cups.Problem();

  const TempFolder folder;
  const std::string saved = folder.File("saved.pdf");
  {
    ModalScript save;
    save.TypeName(saved);
    window.Dispatch(CM_SAVEPDF);
  }
  const std::string printed_text = PdfText(cups.JobFile());
  EXPECT_NE(printed_text.find("差し引き納税額"), std::string::npos) << printed_text;
  EXPECT_EQ(printed_text, PdfText(saved));
  const std::string info = PdfInfo(cups.JobFile());
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  EXPECT_NE(PdfFonts(cups.JobFile()).find("Unifont-JP"), std::string::npos);
  const QImage printed_page = PdfPage(cups.JobFile(), 96);
  ASSERT_FALSE(printed_page.isNull());
  EXPECT_TRUE(printed_page == PdfPage(saved, 96)) << "the same page, pixel for pixel";

  // On a queue whose default paper is letter, the page is letter.
  ASSERT_TRUE(cups.SetDefaultPaper("Letter"));
  fs::remove(cups.JobFile());
  ModalScript again;
  again.Step([](QDialog& dialog) { dialog.accept(); });
  window.Dispatch(CM_PRINT);
  ASSERT_TRUE(cups.WaitForJob()) << cups.Problem();
  EXPECT_NE(PdfInfo(cups.JobFile()).find("(letter)"), std::string::npos) << PdfInfo(cups.JobFile());
  EXPECT_EQ(PdfText(cups.JobFile()), printed_text);
}

// A printer that cannot take the page (here: its output file cannot be
// made) is told under 印刷.
TEST(PrintQueue, APrintThatFailsIsTold) {
  TTaxWindow window(nullptr, "");
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  window.TaxCase = MakeCase("1", "2", "100000");
  window.Dispatch(CM_RESULT);
  ModalScript script;
  script.Step([](QDialog& dialog) {
    dialog.accept();
    dynamic_cast<QPrintDialog&>(dialog).printer()->setOutputFileName(
        QStringLiteral("/nonexistent/folder/page.pdf"));
  });
  window.Dispatch(CM_PRINT);
  ASSERT_EQ(script.Boxes.size(), 1u);
  EXPECT_EQ(script.Boxes[0].Text, U("印刷できません."));
  EXPECT_EQ(script.Boxes[0].Caption, U("印刷"));
  EXPECT_EQ(script.Boxes[0].Icon, QMessageBox::Warning);
  EXPECT_EQ(script.Boxes[0].Owner, &window);
}

}  // namespace
}  // namespace kavrel
