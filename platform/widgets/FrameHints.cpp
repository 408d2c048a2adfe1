/*
 * Writes the _MOTIF_WM_HINTS property of a window over the X connection that Qt itself uses. The
 * atom is interned first, which waits for the server's reply; the five words then replace the
 * whole property and are flushed. Without a window, an X11 connection or an atom, nothing is
 * written.
 */
#include "platform/widgets/FrameHints.h"

#include <array>
#include <cstdint>

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QWindow>

namespace kavrel {

namespace {

// The property's five fields (flags, functions, decorations, input mode,
// status) and the bits that are used here.
constexpr std::uint32_t kHasFunctions = 1U << 0;
constexpr std::uint32_t kHasDecorations = 1U << 1;
constexpr std::uint32_t kFunctionResize = 1U << 1;
constexpr std::uint32_t kFunctionMove = 1U << 2;
constexpr std::uint32_t kFunctionMinimize = 1U << 3;
constexpr std::uint32_t kFunctionMaximize = 1U << 4;
constexpr std::uint32_t kFunctionClose = 1U << 5;
constexpr std::uint32_t kDecorBorder = 1U << 1;
constexpr std::uint32_t kDecorTitle = 1U << 3;
constexpr std::uint32_t kDecorMenu = 1U << 4;
constexpr std::uint32_t kDecorMinimize = 1U << 5;
constexpr std::uint32_t kDecorMaximize = 1U << 6;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name, std::uint16_t length) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, length, name), nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  free(reply);  // NOLINT: xcb's replies are malloc'ed
  return atom;
}

}  // namespace

void AskForFrameWithoutHandles(QWindow* window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (window == nullptr || x11 == nullptr || x11->connection() == nullptr) return;
  xcb_connection_t* connection = x11->connection();
  static constexpr char kName[] = "_MOTIF_WM_HINTS";
  // The length leaves out the terminating NUL: 15 characters of the 16-byte array.
  const xcb_atom_t hints = Atom(connection, kName, sizeof kName - 1);
  if (hints == XCB_ATOM_NONE) return;
  // The flags mark only functions and decorations as set, so the last two zeros carry no request.
  // Decorations add up to 0x7A; the missing bit 2 (0x04) is the resize handles, while the
  // functions, 0x3E, still include resizing.
  const std::array<std::uint32_t, 5> value{
      kHasFunctions | kHasDecorations,
      kFunctionResize | kFunctionMove | kFunctionMinimize | kFunctionMaximize | kFunctionClose,
      kDecorBorder | kDecorTitle | kDecorMenu | kDecorMinimize | kDecorMaximize, 0, 0};
  // Format 32 makes the length a count of 32-bit items, five here, not bytes.
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                      hints, hints, 32, value.size(), value.data());
  // xcb buffers requests; without the flush the property could reach the server late.
  xcb_flush(connection);
}

}  // namespace kavrel
