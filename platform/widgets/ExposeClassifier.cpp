#include "platform/widgets/ExposeClassifier.h"

#include <algorithm>

namespace kavrel {
namespace {

// True when request `a` came after request `b` (16-bit numbers that wrap).
bool IsLater(std::uint16_t a, std::uint16_t b) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(a - b)) > 0;
}

}  // namespace

void ExposeClassifier::Feed(const WindowEvent& event, std::uint32_t watched) {
  // Once a later request has been processed, nothing more comes of the unmap.
  if (after_popup_ && event.HasSequence && IsLater(event.Sequence, popup_request_))
    after_popup_ = false;
  switch (event.Type) {
    case WindowEvent::Kind::Map:
      Forget(event.Window);
      if (event.OverrideRedirect) popups_.push_back(event.Window);
      return;
    case WindowEvent::Kind::Unmap:
      if (IsPopup(event.Window) && event.HasSequence) {
        after_popup_ = true;
        popup_exposed_ = false;
        popup_request_ = event.Sequence;
      }
      return;
    case WindowEvent::Kind::Destroy:
      Forget(event.Window);
      return;
    case WindowEvent::Kind::Expose:
      break;
    case WindowEvent::Kind::Other:
      return;
  }
  if (event.Window != watched) return;
  const bool made_by_popup = after_popup_ && event.HasSequence && event.Sequence == popup_request_;
  if (!made_by_popup) {
    repaint_pending_ = true;
    return;
  }
  popup_exposed_ = true;
  // The popup's expose ends with its last rectangle.
  if (event.Count == 0) after_popup_ = false;
}

bool ExposeClassifier::ToolkitExposed(bool touches_area) {
  // The popup's expose, whose last rectangles the toolkit may have taken, is over.
  if (popup_exposed_) after_popup_ = false;
  popup_exposed_ = false;
  const bool repaint = repaint_pending_ && touches_area;
  repaint_pending_ = false;
  return repaint;
}

bool ExposeClassifier::IsPopup(std::uint32_t window) const {
  return std::find(popups_.begin(), popups_.end(), window) != popups_.end();
}

void ExposeClassifier::Forget(std::uint32_t window) {
  popups_.erase(std::remove(popups_.begin(), popups_.end(), window), popups_.end());
}

}  // namespace kavrel
