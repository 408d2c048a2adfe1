// What a top-level window asks of an X11 window manager beyond Qt's own
// hints. On other platforms (Wayland, offscreen) each call does nothing.
#pragma once

class QWindow;

namespace kavrel {

// Asks for a frame without resize handles or grips (the Motif decorations
// without MWM_DECOR_RESIZEH) that keeps its title, system menu, minimize
// and maximize buttons and every function, resizing included: managers
// offer maximize only to windows they may resize. Call it once the native
// window exists and before it is mapped; a later change of the window's
// flags gives Qt's hints back.
void AskForFrameWithoutHandles(QWindow* window);

}  // namespace kavrel
