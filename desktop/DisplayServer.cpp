/*
 * Decides from environment variables alone whether Qt should try X11 before Wayland.
 */
#include "desktop/DisplayServer.h"

#include <QtGlobal>

namespace DisplayServer {

QByteArray preferredPlatform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return {};
    // Both displays must be set; otherwise Qt keeps its own choice.
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return {};
    return QByteArrayLiteral("xcb;wayland");
}

} // namespace DisplayServer
