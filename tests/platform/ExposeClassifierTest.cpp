// Which exposes ask for a repaint: event sequences as the X server sends
// them, and the decoding of raw xcb events.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <xcb/xproto.h>

#include "platform/widgets/ExposeClassifier.h"
#include "platform/widgets/ExposeWatcher.h"

namespace kavrel {
namespace {

using Kind = WindowEvent::Kind;

constexpr std::uint32_t kMain = 0x400006;    // the watched top-level window
constexpr std::uint32_t kMenu = 0x400020;    // a popup of ours
constexpr std::uint32_t kDialog = 0x400030;  // a dialog of ours
constexpr std::uint32_t kOther = 0x600001;   // another program's window
// The drawing area below a menu bar 19 pixels high.
constexpr WindowArea kArea{0, 19, 610, 326};

WindowEvent Mapped(std::uint32_t window, std::uint16_t sequence, bool override_redirect) {
  WindowEvent e;
  e.Type = Kind::Map;
  e.HasSequence = true;
  e.Sequence = sequence;
  e.Window = window;
  e.OverrideRedirect = override_redirect;
  return e;
}

WindowEvent Of(Kind kind, std::uint32_t window, std::uint16_t sequence) {
  WindowEvent e = Mapped(window, sequence, false);
  e.Type = kind;
  return e;
}

WindowEvent Exposed(std::uint32_t window, std::uint16_t sequence, int y, int height, int count) {
  WindowEvent e = Of(Kind::Expose, window, sequence);
  e.X = 10;
  e.Y = y;
  e.Width = 200;
  e.Height = height;
  e.Count = count;
  return e;
}

struct Step {
  WindowEvent Event;
  bool Repaint;
};

struct Scenario {
  std::string Name;
  std::vector<Step> Steps;
};

TEST(ExposeClassifier, TellsUncoveringFromAPopupClosing) {
  const std::vector<Scenario> scenarios{
      {"another window uncovers: one repaint at the expose's last rectangle",
       {{Exposed(kMain, 40, 19, 100, 2), false},
        {Exposed(kMain, 40, 200, 50, 1), false},
        {Exposed(kMain, 40, 300, 20, 0), true}}},
      {"a menu closes: its unmap's expose is none; a later uncovering is",
       {{Mapped(kMenu, 50, true), false},
        {Of(Kind::Other, kMenu, 50), false},  // crossing events of the same request
        {Of(Kind::Unmap, kMenu, 61), false},
        {Of(Kind::Other, kMain, 61), false},
        {Exposed(kMain, 61, 19, 80, 1), false},
        {Exposed(kMain, 61, 99, 80, 0), false},
        {Exposed(kMain, 75, 19, 80, 0), true}}},
      {"another window uncovers before any request after the menu's expose",
       {{Mapped(kMenu, 50, true), false},
        {Of(Kind::Unmap, kMenu, 61), false},
        {Exposed(kMain, 61, 19, 80, 0), false},
        {Exposed(kMain, 61, 19, 300, 0), true}}},
      {"a dialog of ours closes: a repaint",
       {{Mapped(kDialog, 30, false), false},
        {Of(Kind::Unmap, kDialog, 44), false},
        {Exposed(kMain, 44, 19, 80, 0), true}}},
      {"a menu that uncovered nothing: the next request ends its influence",
       {{Mapped(kMenu, 50, true), false},
        {Of(Kind::Unmap, kMenu, 61), false},
        {Of(Kind::Other, kMain, 62), false},
        {Exposed(kMain, 62, 19, 80, 0), true}}},
      {"an expose of the menu bar only asks for nothing",
       {{Exposed(kMain, 40, 0, 19, 0), false}, {Exposed(kMain, 41, 0, 20, 0), true}}},
      {"exposes of other windows count for nothing",
       {{Exposed(kDialog, 40, 19, 100, 0), false}, {Exposed(kOther, 41, 19, 100, 0), false}}},
      {"request numbers wrap around",
       {{Mapped(kMenu, 0xfff0, true), false},
        {Of(Kind::Unmap, kMenu, 0xffff), false},
        {Exposed(kMain, 0xffff, 19, 80, 0), false},
        {Of(Kind::Unmap, kMenu, 0xffff), false},
        {Of(Kind::Other, kMain, 0x0001), false},
        {Exposed(kMain, 0x0001, 19, 80, 0), true}}},
      {"an event from before the unmap, kept back by the toolkit, does not end it",
       {{Mapped(kMenu, 50, true), false},
        {Of(Kind::Unmap, kMenu, 61), false},
        {Of(Kind::Other, kMain, 58), false},
        {Exposed(kMain, 61, 19, 80, 0), false}}},
      {"an event kept back from before the unmap, across the wrap, does not end it",
       {{Mapped(kMenu, 0xffe0, true), false},
        {Of(Kind::Unmap, kMenu, 0x0001), false},
        {Of(Kind::Other, kMain, 0xfff0), false},
        {Exposed(kMain, 0x0001, 19, 80, 0), false}}},
      {"a destroyed popup's number taken by a normal window",
       {{Mapped(kMenu, 50, true), false},
        {Of(Kind::Destroy, kMenu, 52), false},
        {Mapped(kMenu, 60, false), false},
        {Of(Kind::Unmap, kMenu, 70), false},
        {Exposed(kMain, 70, 19, 80, 0), true}}},
      {"a window mapped again without bypassing the manager is no popup",
       {{Mapped(kDialog, 50, true), false},
        {Of(Kind::Unmap, kDialog, 52), false},
        {Mapped(kDialog, 60, false), false},
        {Of(Kind::Unmap, kDialog, 70), false},
        {Exposed(kMain, 70, 19, 80, 0), true}}},
  };
  for (const Scenario& s : scenarios) {
    ExposeClassifier classifier;
    for (std::size_t i = 0; i < s.Steps.size(); ++i)
      EXPECT_EQ(classifier.Feed(s.Steps[i].Event, kMain, kArea), s.Steps[i].Repaint)
          << s.Name << ", step " << i;
  }
}

// The raw bytes of an xcb event of type T.
template <typename T>
const void* Raw(const T& event, std::vector<unsigned char>& bytes) {
  bytes.assign(32, 0);
  std::memcpy(bytes.data(), &event, sizeof event);
  return bytes.data();
}

TEST(ExposeClassifier, DecodesTheXcbEventsItReads) {
  std::vector<unsigned char> bytes;

  xcb_expose_event_t expose{};
  expose.response_type = XCB_EXPOSE;
  expose.sequence = 0x1234;
  expose.window = kMain;
  expose.x = 5;
  expose.y = 25;
  expose.width = 300;
  expose.height = 40;
  expose.count = 3;
  WindowEvent e = DecodeXcbEvent(Raw(expose, bytes));
  EXPECT_EQ(e.Type, Kind::Expose);
  EXPECT_TRUE(e.HasSequence);
  EXPECT_EQ(e.Sequence, 0x1234);
  EXPECT_EQ(e.Window, kMain);
  EXPECT_EQ(e.X, 5);
  EXPECT_EQ(e.Y, 25);
  EXPECT_EQ(e.Width, 300);
  EXPECT_EQ(e.Height, 40);
  EXPECT_EQ(e.Count, 3);

  xcb_map_notify_event_t map{};
  map.response_type = XCB_MAP_NOTIFY;
  map.sequence = 7;
  map.event = kMenu;
  map.window = kMenu;
  map.override_redirect = 1;
  e = DecodeXcbEvent(Raw(map, bytes));
  EXPECT_EQ(e.Type, Kind::Map);
  EXPECT_EQ(e.Window, kMenu);
  EXPECT_TRUE(e.OverrideRedirect);
  // Reported to the parent (substructure), or sent by a client: not ours to count.
  map.event = 0x100;
  EXPECT_EQ(DecodeXcbEvent(Raw(map, bytes)).Type, Kind::Other);

  xcb_unmap_notify_event_t unmap{};
  unmap.response_type = XCB_UNMAP_NOTIFY;
  unmap.sequence = 8;
  unmap.event = kMenu;
  unmap.window = kMenu;
  e = DecodeXcbEvent(Raw(unmap, bytes));
  EXPECT_EQ(e.Type, Kind::Unmap);
  EXPECT_EQ(e.Sequence, 8);
  unmap.response_type = XCB_UNMAP_NOTIFY | 0x80;
  e = DecodeXcbEvent(Raw(unmap, bytes));
  EXPECT_EQ(e.Type, Kind::Other);
  EXPECT_TRUE(e.HasSequence);

  xcb_destroy_notify_event_t destroy{};
  destroy.response_type = XCB_DESTROY_NOTIFY;
  destroy.event = kMenu;
  destroy.window = kMenu;
  EXPECT_EQ(DecodeXcbEvent(Raw(destroy, bytes)).Type, Kind::Destroy);

  // KeymapNotify carries no request number.
  xcb_keymap_notify_event_t keymap{};
  keymap.response_type = XCB_KEYMAP_NOTIFY;
  keymap.keys[0] = 0xff;
  e = DecodeXcbEvent(Raw(keymap, bytes));
  EXPECT_EQ(e.Type, Kind::Other);
  EXPECT_FALSE(e.HasSequence);
}

}  // namespace
}  // namespace kavrel
