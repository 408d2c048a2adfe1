#include "platform/widgets/ExposeClassifier.h"

#include <algorithm>

namespace kavrel {
namespace {

// True when request `a` came after request `b` (16-bit numbers that wrap).
bool IsLater(std::uint16_t a, std::uint16_t b) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(a - b)) > 0;
}

bool Overlaps(const WindowEvent& e, const WindowArea& area) {
  return e.Width > 0 && e.Height > 0 && area.Width > 0 && area.Height > 0 &&
         e.X < area.X + area.Width && area.X < e.X + e.Width && e.Y < area.Y + area.Height &&
         area.Y < e.Y + e.Height;
}

}  // namespace

bool ExposeClassifier::Feed(const WindowEvent& event, std::uint32_t watched,
                            const WindowArea& area) {
  // Once a later request has been processed, nothing more comes of the unmap.
  if (after_popup_ && event.HasSequence && IsLater(event.Sequence, popup_request_))
    after_popup_ = false;
  switch (event.Type) {
    case WindowEvent::Kind::Map:
      Forget(event.Window);
      if (event.OverrideRedirect) popups_.push_back(event.Window);
      return false;
    case WindowEvent::Kind::Unmap:
      if (IsPopup(event.Window) && event.HasSequence) {
        after_popup_ = true;
        popup_request_ = event.Sequence;
      }
      return false;
    case WindowEvent::Kind::Destroy:
      Forget(event.Window);
      return false;
    case WindowEvent::Kind::Expose:
      break;
    case WindowEvent::Kind::Other:
      return false;
  }
  if (event.Window != watched) return false;
  touches_area_ = touches_area_ || Overlaps(event, area);
  if (event.Count > 0) return false;
  // The last rectangle of one expose: it is the popup's when made by its unmap.
  const bool touches = touches_area_;
  touches_area_ = false;
  if (after_popup_ && event.HasSequence && event.Sequence == popup_request_) {
    after_popup_ = false;
    return false;
  }
  return touches;
}

bool ExposeClassifier::IsPopup(std::uint32_t window) const {
  return std::find(popups_.begin(), popups_.end(), window) != popups_.end();
}

void ExposeClassifier::Forget(std::uint32_t window) {
  popups_.erase(std::remove(popups_.begin(), popups_.end(), window), popups_.end());
}

}  // namespace kavrel
