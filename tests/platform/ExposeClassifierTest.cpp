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

// The flag marks a window that bypasses the window manager, as menus and other popups do.
WindowEvent Mapped(std::uint32_t window, std::uint16_t sequence, bool override_redirect) {
  WindowEvent e;
  e.Type = Kind::Map;
  e.HasSequence = true;
  e.Sequence = sequence;
  e.Window = window;
  e.OverrideRedirect = override_redirect;
  return e;
}

// The override flag is false here whatever the window is. An unmap thus does not say whether a
// popup closed; the classifier has to remember that from the window's last Map event.
WindowEvent Of(Kind kind, std::uint32_t window, std::uint16_t sequence) {
  WindowEvent e = Mapped(window, sequence, false);
  e.Type = kind;
  return e;
}

// In the X protocol the count tells how many more exposes of the same group follow: 2, 1, 0 is one
// uncovering in three rectangles, and 0 marks the last.
WindowEvent Exposed(std::uint32_t window, std::uint16_t sequence, int count) {
  WindowEvent e = Of(Kind::Expose, window, sequence);
  e.Count = count;
  return e;
}

// One step: an X event fed as the server sent it, or the toolkit's expose
// of the main window (whether its region touches the drawing area) and
// whether that asks for a repaint.
struct Step {
  // This selects which of the other fields count: Event is read only for an X event, Touches and
  // Repaint only for a toolkit expose.
  bool Toolkit = false;
  WindowEvent Event;
  bool Touches = false;
  bool Repaint = false;
};

// An X event has no expectation of its own. What it changed shows only at a later toolkit expose.
Step X(const WindowEvent& event) { return Step{false, event, false, false}; }
Step Toolkit(bool touches, bool repaint) { return Step{true, WindowEvent{}, touches, repaint}; }

struct Scenario {
  std::string Name;
  std::vector<Step> Steps;
};

// An expose is put down to a closing popup when it carries the request number of the popup's
// unmap. A menu mapped at 50 and unmapped at 61 explains the exposes numbered 61, so the toolkit
// expose after them asks for nothing; one numbered 75 does ask. A dialog mapped without the
// override flag never explains an expose this way, so its closing asks for a repaint.
TEST(ExposeClassifier, TellsUncoveringFromAPopupClosing) {
  // The number alone is not enough: after a count of 0, or after the toolkit expose that answered
  // for the menu, a further expose with the same number is a new uncovering. Numbers have 16 bits
  // and wrap, so "later" is meant around the wrap: after an unmap at 0xffff the number 0x0001 is
  // later and ends the popup's influence, while after an unmap at 0x0001 the number 0xfff0 is
  // earlier and does not.
  const std::vector<Scenario> scenarios{
      {"another window uncovers: one repaint for the expose of all its rectangles",
       {X(Exposed(kMain, 40, 2)), X(Exposed(kMain, 40, 1)), X(Exposed(kMain, 40, 0)),
        Toolkit(true, true)}},
      {"a rounded frame uncovers: the toolkit took all rectangles but the first",
       {X(Mapped(kDialog, 30, false)), X(Of(Kind::Unmap, kDialog, 44)), X(Exposed(kMain, 44, 4)),
        Toolkit(true, true)}},
      {"a menu closes: its unmap's expose is none; a later uncovering is",
       {X(Mapped(kMenu, 50, true)),
        X(Of(Kind::Other, kMenu, 50)),  // crossing events of the same request
        X(Of(Kind::Unmap, kMenu, 61)), X(Of(Kind::Other, kMain, 61)), X(Exposed(kMain, 61, 1)),
        X(Exposed(kMain, 61, 0)), Toolkit(true, false), X(Exposed(kMain, 75, 0)),
        Toolkit(true, true)}},
      {"another window uncovers before any request after the menu's expose",
       {X(Mapped(kMenu, 50, true)), X(Of(Kind::Unmap, kMenu, 61)), X(Exposed(kMain, 61, 0)),
        X(Exposed(kMain, 61, 0)), Toolkit(true, true)}},
      {"the same after a menu's expose whose last rectangles the toolkit took",
       {X(Mapped(kMenu, 50, true)), X(Of(Kind::Unmap, kMenu, 61)), X(Exposed(kMain, 61, 3)),
        Toolkit(true, false), X(Exposed(kMain, 61, 0)), Toolkit(true, true)}},
      {"a toolkit expose between a menu's unmap and its expose keeps the menu's",
       {X(Mapped(kMenu, 50, true)), X(Of(Kind::Unmap, kMenu, 61)), Toolkit(true, false),
        X(Exposed(kMain, 61, 0)), Toolkit(true, false)}},
      {"a dialog of ours closes: a repaint",
       {X(Mapped(kDialog, 30, false)), X(Of(Kind::Unmap, kDialog, 44)), X(Exposed(kMain, 44, 0)),
        Toolkit(true, true)}},
      {"a menu that uncovered nothing: the next request ends its influence",
       {X(Mapped(kMenu, 50, true)), X(Of(Kind::Unmap, kMenu, 61)), X(Of(Kind::Other, kMain, 62)),
        X(Exposed(kMain, 62, 0)), Toolkit(true, true)}},
      {"an expose of the menu bar only asks for nothing",
       {X(Exposed(kMain, 40, 0)), Toolkit(false, false), X(Exposed(kMain, 41, 0)),
        Toolkit(true, true)}},
      {"exposes of other windows count for nothing, nor a toolkit expose of its own",
       {X(Exposed(kDialog, 40, 0)), X(Exposed(kOther, 41, 0)), Toolkit(true, false),
        Toolkit(true, false)}},
      {"request numbers wrap around",
       {X(Mapped(kMenu, 0xfff0, true)), X(Of(Kind::Unmap, kMenu, 0xffff)),
        X(Exposed(kMain, 0xffff, 1)), Toolkit(true, false), X(Of(Kind::Unmap, kMenu, 0xffff)),
        X(Of(Kind::Other, kMain, 0x0001)), X(Exposed(kMain, 0x0001, 0)), Toolkit(true, true)}},
      {"an event from before the unmap, kept back by the toolkit, does not end it",
       {X(Mapped(kMenu, 50, true)), X(Of(Kind::Unmap, kMenu, 61)), X(Of(Kind::Other, kMain, 58)),
        X(Exposed(kMain, 61, 0)), Toolkit(true, false)}},
      {"an event kept back from before the unmap, across the wrap, does not end it",
       {X(Mapped(kMenu, 0xffe0, true)), X(Of(Kind::Unmap, kMenu, 0x0001)),
        X(Of(Kind::Other, kMain, 0xfff0)), X(Exposed(kMain, 0x0001, 0)), Toolkit(true, false)}},
      {"a destroyed popup's number taken by a normal window",
       {X(Mapped(kMenu, 50, true)), X(Of(Kind::Destroy, kMenu, 52)), X(Mapped(kMenu, 60, false)),
        X(Of(Kind::Unmap, kMenu, 70)), X(Exposed(kMain, 70, 0)), Toolkit(true, true)}},
      {"a window mapped again without bypassing the manager is no popup",
       {X(Mapped(kDialog, 50, true)), X(Of(Kind::Unmap, kDialog, 52)),
        X(Mapped(kDialog, 60, false)), X(Of(Kind::Unmap, kDialog, 70)), X(Exposed(kMain, 70, 0)),
        Toolkit(true, true)}},
  };
  for (const Scenario& s : scenarios) {
    // The classifier remembers popups and pending exposes between calls, so each scenario needs a
    // new one. Window ids are used again across scenarios with a different role.
    ExposeClassifier classifier;
    for (std::size_t i = 0; i < s.Steps.size(); ++i) {
      const Step& step = s.Steps[i];
      // The order of the steps is the point of each scenario: feeding only records, and the
      // decision is made when the toolkit's expose arrives. That expose also uses up what was
      // recorded, so a second one without a new X expose asks for nothing.
      if (step.Toolkit)
        EXPECT_EQ(classifier.ToolkitExposed(step.Touches), step.Repaint)
            << s.Name << ", step " << i;
      else
        classifier.Feed(step.Event, kMain);
    }
  }
}

// The raw bytes of an xcb event of type T.
template <typename T>
const void* Raw(const T& event, std::vector<unsigned char>& bytes) {
  // Core X events take 32 bytes, but several xcb structs are shorter. The rest is zeroed so that
  // the decoder can read a full event. The returned pointer refers to the caller's vector and
  // holds only until the next call with the same vector.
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
  // The decoder gets an untyped pointer and tells the events apart by their response type alone,
  // which is why each struct below has to set it.
  WindowEvent e = DecodeXcbEvent(Raw(expose, bytes));
  EXPECT_EQ(e.Type, Kind::Expose);
  EXPECT_TRUE(e.HasSequence);
  EXPECT_EQ(e.Sequence, 0x1234);
  EXPECT_EQ(e.Window, kMain);
  EXPECT_EQ(e.Count, 3);

  xcb_map_notify_event_t map{};
  map.response_type = XCB_MAP_NOTIFY;
  map.sequence = 7;
  // Event is the window the notification was selected on, and window is the one it is about. They
  // are equal when the window reports on itself; only then is the event taken as a Map.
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
  // The high bit of the response type marks an event sent by a client with SendEvent. It is not
  // taken as an unmap, but its request number is still read.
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
  // The key bits fill the event right after its type, including the bytes where other events hold
  // their request number. Reading a number from them would give the classifier a false position in
  // the sequence.
  keymap.keys[0] = 0xff;
  e = DecodeXcbEvent(Raw(keymap, bytes));
  EXPECT_EQ(e.Type, Kind::Other);
  EXPECT_FALSE(e.HasSequence);
}

}  // namespace
}  // namespace kavrel
