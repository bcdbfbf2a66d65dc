/*
 * Brings a running program's window forward for a new launch. Qt's own un-minimise, raise and
 * activate come first; on X11 the launcher's start-up id then goes onto the native window through
 * XCB. When the id holds a time, that time becomes the window's user time and the time of a
 * _NET_ACTIVE_WINDOW request. A remove message, sent in start-up notification pieces, then ends
 * the launcher's feedback. launchTime and removeMessage work on the id alone and need no
 * connection.
 */
#include "desktop/windows/WindowActivation.h"

#include "desktop/X11.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// Geometry is asked for only to learn the window's root; a failed request gives a null reply and
// so XCB_NONE. XCB allocates the reply with malloc, hence std::free.
xcb_window_t rootOf(xcb_connection_t *connection, xcb_window_t window)
{
    xcb_get_geometry_reply_t *geometry
        = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    const xcb_window_t root = geometry ? geometry->root : XCB_NONE;
    std::free(geometry);
    return root;
}

xcb_client_message_event_t clientMessage(xcb_window_t window, xcb_atom_t type, int format)
{
    xcb_client_message_event_t event;
    // Zeroed first, so that data bytes the caller leaves unset reach the server as zeros.
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = format;
    event.window = window;
    event.type = type;
    return event;
}

// The launch's end, in the 20-byte pieces of the protocol, the first of type BEGIN.
void sendRemove(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window,
                const QByteArray &startupId)
{
    QByteArray message = WindowActivation::removeMessage(startupId);
    // The terminating NUL travels with the last piece: 39 bytes of text become 40 and go as two
    // pieces, at offsets 0 and 20.
    message.append('\0');
    const xcb_atom_t begin = X11::intern(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = X11::intern(connection, "_NET_STARTUP_INFO");
    for (qsizetype offset = 0; offset < message.size(); offset += 20) {
        xcb_client_message_event_t event = clientMessage(window, offset == 0 ? begin : more, 8);
        // A last piece shorter than 20 bytes keeps the zeros that clientMessage put in the rest.
        std::memcpy(event.data.data8, message.constData() + offset,
                    std::min<qsizetype>(20, message.size() - offset));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char *>(&event));
    }
}

// What Qt's own activation lacks: the launch's id and time on the window, and a request for
// the focus made with that time.
void activateWithLaunch(QWidget *window, const QByteArray &startupId)
{
    xcb_connection_t *connection = X11::connection();
    // With no X11 connection or no id, only Qt's own activation has been done.
    if (!connection || startupId.isEmpty())
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = rootOf(connection, id);
    if (root == XCB_NONE)
        return;
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, id, X11::intern(connection, "_NET_STARTUP_ID"),
        X11::intern(connection, "UTF8_STRING"), 8, startupId.size(), startupId.constData());
    // An id without "_TIME", or with an unreadable number after it, gives 0: no user time and no
    // activation request, but the id still goes on the window and the launch is still ended.
    if (const quint32 time = WindowActivation::launchTime(startupId)) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id,
                            X11::intern(connection, "_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL, 32, 1,
                            &time);
        xcb_client_message_event_t event
            = clientMessage(id, X11::intern(connection, "_NET_ACTIVE_WINDOW"), 32);
        event.data.data32[0] = 1; // from an application
        event.data.data32[1] = time;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
    }
    sendRemove(connection, root, id, startupId);
    // XCB buffers requests; the flush sends them now.
    xcb_flush(connection);
}

} // namespace

namespace WindowActivation {

void bringForward(QWidget *window, const QByteArray &startupId)
{
    // Only the minimised bit is cleared, so a maximised or full-screen window keeps that state.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    activateWithLaunch(window, startupId);
}

quint32 launchTime(const QByteArray &startupId)
{
    // The last "_TIME" counts, and the number is everything after it: "launcher_TIME1234" gives
    // 1234, while "x_TIME12ab" or an id ending in "_TIME" fails toUInt and gives 0.
    const qsizetype at = startupId.lastIndexOf("_TIME");
    if (at < 0)
        return 0;
    bool ok = false;
    const uint time = startupId.mid(at + 5).toUInt(&ok);
    return ok ? time : 0;
}

QByteArray removeMessage(const QByteArray &startupId)
{
    QByteArray quoted;
    for (const char c : startupId) {
        // A quote or backslash is preceded by a backslash: a"b becomes a\"b, so the quoted value
        // cannot end early.
        if (c == '"' || c == '\\')
            quoted.append('\\');
        quoted.append(c);
    }
    return "remove: ID=\"" + quoted + '"';
}

} // namespace WindowActivation
