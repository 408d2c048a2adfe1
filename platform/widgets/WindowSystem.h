// Which window system the application runs on, where its behaviour differs.
#pragma once

namespace kavrel {

// Whether Qt runs on a Wayland compositor (its platform plugin "wayland" or
// "wayland-egl"); false under X11 and offscreen, and before QGuiApplication.
bool OnWayland();

}  // namespace kavrel
