// One window runs many rounds of input, result, graph, save and open through
// the modal seam, as a long working session would. Each round is checked;
// at the end the resident memory must be within a small margin of what it
// was after the first hundred rounds. Under a sanitizer the leak checker
// reports every leak at exit instead.
// KAVREL_SOAK_ROUNDS sets the number of rounds (10,000 by default).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include "app/TaxWindow.h"
#include "tests/support/TempFolder.h"
#include "tests/support/qt/ModalScript.h"

namespace kavrel {
namespace {

// Resident memory of this process in KiB.
long ResidentKiB() {
  long pages_total = 0;
  long pages_resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return -1;
  const int read = std::fscanf(statm, "%ld %ld", &pages_total, &pages_resident);
  std::fclose(statm);
  return read == 2 ? pages_resident * 4 : -1;
}

// A sanitizer's allocator keeps freed memory for itself (the address
// sanitizer's quarantine, the leak sanitizer's caches), so the resident
// memory says nothing there; the sanitizer checks for leaks at exit instead.
#if defined(KAVREL_SANITIZE) || defined(KAVREL_LEAK_CHECK)
constexpr bool kCompareResidentMemory = false;
#else
constexpr bool kCompareResidentMemory = true;
#endif

int Rounds() {
  const char* rounds = std::getenv("KAVREL_SOAK_ROUNDS");
  return rounds != nullptr ? std::atoi(rounds) : 10000;
}

// The case of round i: every field varies, all within the dialog's ranges.
struct RoundCase {
  std::string Spouse, Children, Property;
};

RoundCase CaseOf(int round) {
  return {std::to_string(round % 2), std::to_string(round % 11),
          std::to_string(1 + (round * 7919) % 9999999)};
}

void RunRound(TTaxWindow& window, const std::string& path, int round) {
  const RoundCase expected = CaseOf(round);
  {
    test::ModalScript script;
    script.Enter(expected.Spouse.c_str(), expected.Children.c_str(), expected.Property.c_str());
    window.CmInput();
  }
  window.CmResult();
  window.CmGraph();
  {
    test::ModalScript script;
    script.TypeName(path);
    window.CmFileSaveAs();
    ASSERT_TRUE(script.Boxes.empty()) << "the save reported a failure";
  }
  // Spoil the case so that the open must bring it back from the file.
  window.TaxCase = kavrel::TaxCase{};
  {
    test::ModalScript script;
    script.TypeName(path);
    window.CmFileOpen();
    ASSERT_TRUE(script.Boxes.empty()) << "the open reported a failure";
  }
  ASSERT_EQ(window.TaxCase.SpouseText, expected.Spouse) << "round " << round;
  ASSERT_EQ(window.TaxCase.ChildrenText, expected.Children) << "round " << round;
  ASSERT_EQ(window.TaxCase.PropertyText, expected.Property) << "round " << round;
  ASSERT_EQ(window.IsDirty, 0);
  ASSERT_EQ(window.IsNewFile, 0);
  ASSERT_EQ(window.NoResult, 0);
  // Back in the event loop between commands, as in a session: closed
  // dialogs release their windows through posted events.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

TEST(Soak, ManyRoundsKeepTheCaseAndTheMemory) {
  const test::TempFolder folder;
  ASSERT_TRUE(std::filesystem::is_directory(folder.Path()));
  const std::string path = folder.File("soak.tax");
  TTaxWindow window(nullptr, "\x91\x8A\x91\xB1\x90\xC5\x8A\x7A");  // 相続税額
  window.show();

  const int rounds = Rounds();
  constexpr int kWarmUp = 100;
  long resident_after_warm_up = -1;
  for (int round = 0; round < rounds; ++round) {
    ASSERT_NO_FATAL_FAILURE(RunRound(window, path, round));
    if (round + 1 == kWarmUp) resident_after_warm_up = ResidentKiB();
  }
  if (!kCompareResidentMemory) {
    std::printf("%d rounds; resident memory not compared under a sanitizer\n", rounds);
    return;
  }
  if (rounds < kWarmUp) GTEST_SKIP() << "too few rounds to compare memory";
  const long resident_at_end = ResidentKiB();
  ASSERT_GT(resident_after_warm_up, 0);
  std::printf("resident memory: %ld KiB after %d rounds, %ld KiB after %d\n",
              resident_after_warm_up, kWarmUp, resident_at_end, rounds);
  // A leak of even 100 bytes a round would add about 1 MiB over 10,000.
  EXPECT_LE(resident_at_end - resident_after_warm_up, 2048)
      << "the resident memory grew by " << resident_at_end - resident_after_warm_up << " KiB";
}

}  // namespace
}  // namespace kavrel
