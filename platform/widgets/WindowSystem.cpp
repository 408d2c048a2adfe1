/*
 * Recognises Wayland by the prefix of Qt's platform name.
 */
#include "platform/widgets/WindowSystem.h"

#include <QGuiApplication>

namespace kavrel {

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace kavrel
