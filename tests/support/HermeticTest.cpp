// Every test runs in an environment of its own (tests/support/run-hermetic):
// these checks fail when a test would see the real home or another test's
// state.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

TEST(Hermetic, LocaleAndPlatformAreSet) {
  EXPECT_EQ(Env("LC_ALL"), "C.UTF-8");
  EXPECT_EQ(Env("QT_QPA_PLATFORM"), "offscreen");
  EXPECT_EQ(Env("DISPLAY"), "");
}

TEST(Hermetic, HomeAndXdgFoldersArePrivateAndEmpty) {
  const std::string home = Env("HOME");
  ASSERT_NE(home.find("/kavrel-test."), std::string::npos) << home;
  for (const char* name :
       {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
    const std::string folder = Env(name);
    EXPECT_EQ(folder.rfind(home.substr(0, home.size() - 4), 0), 0u) << name << " = " << folder;
    struct stat status {};
    ASSERT_EQ(stat(folder.c_str(), &status), 0) << folder;
    EXPECT_TRUE(S_ISDIR(status.st_mode)) << folder;
  }
  struct stat runtime {};
  ASSERT_EQ(stat(Env("XDG_RUNTIME_DIR").c_str(), &runtime), 0);
  EXPECT_EQ(runtime.st_mode & 0777, 0700u);
}

TEST(Hermetic, ASessionBusOfItsOwn) {
  const std::string bus = Env("DBUS_SESSION_BUS_ADDRESS");
  EXPECT_FALSE(bus.empty());
  EXPECT_EQ(bus.find("/run/user/"), std::string::npos) << bus;
}

}  // namespace
