/*
 * Finds Qt's X server connection, if there is one, and looks up atoms on it, each lookup waiting
 * for the server's reply.
 */
#include "desktop/X11.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t ask(xcb_connection_t *connection, bool onlyIfExists, const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, onlyIfExists, std::strlen(name), name), nullptr);
    // A missing reply becomes XCB_ATOM_NONE.
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // xcb allocates the reply with malloc, so free releases it; free ignores nullptr.
    std::free(reply);
    return atom;
}

} // namespace

namespace X11 {

xcb_connection_t *connection()
{
    // Without an application object, or off xcb, there is no connection to ask for.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t intern(xcb_connection_t *connection, const char *name)
{
    return ask(connection, false, name);
}

xcb_atom_t existing(xcb_connection_t *connection, const char *name)
{
    return ask(connection, true, name);
}

} // namespace X11
