/*
 * Queries and drives the X clipboard manager over XCB. runs checks whether the CLIPBOARD_MANAGER
 * selection has an owner. handOver asks that owner, on a separate connection, to convert the
 * selection to SAVE_TARGETS. It waits for the SelectionNotify through runEventsUntil, while Qt's
 * event loop keeps serving the manager's reads of the clipboard. runEventsUntil is the shared
 * bounded wait.
 */
#include "desktop/session/ClipboardManager.h"

#include "desktop/X11.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <cstdlib>

namespace ClipboardManager {

bool runs(xcb_connection_t *connection)
{
    const xcb_atom_t name = X11::existing(connection, "CLIPBOARD_MANAGER");
    if (name == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, name), nullptr);
    const bool owned = owner && owner->owner != XCB_NONE;
    std::free(owner);
    return owned;
}

bool handOver(int timeoutMs)
{
    // A connection of its own for the answer, which Qt's would take for its own event.
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t requestor = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, requestor, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // No list of targets in the property: the manager saves every target the clipboard offers.
    xcb_convert_selection(connection, requestor, X11::intern(connection, "CLIPBOARD_MANAGER"),
                          X11::intern(connection, "SAVE_TARGETS"),
                          X11::intern(connection, "MORVELA_SAVE_TARGETS"), XCB_CURRENT_TIME);
    xcb_flush(connection);

    bool answered = false;
    bool saved = false;
    QClipboard *clipboard = QGuiApplication::clipboard();
    runEventsUntil(
        [&] {
            while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
                // Masking with 0x7f drops the bit that marks events sent by another client, as the
                // manager's notify is.
                if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY) {
                    answered = true;
                    // A property of None means the manager did not save the clipboard.
                    saved = reinterpret_cast<xcb_selection_notify_event_t *>(event)->property
                        != XCB_NONE;
                }
                std::free(event);
            }
            // Also stops when another program took the clipboard or the connection broke, since no
            // useful answer can come then.
            return answered || !clipboard->ownsClipboard() || xcb_connection_has_error(connection);
        },
        timeoutMs);
    xcb_disconnect(connection);
    // A wait that ran out still counts as handed over when the clipboard changed owner meanwhile.
    return saved || !clipboard->ownsClipboard();
}

bool runEventsUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // Wakes the loop to look again when no event comes.
    QTimer tick;
    tick.start(5);
    while (!done()) {
        if (elapsed.hasExpired(timeoutMs))
            return false;
        // done() is checked before the first wait, so a condition already true returns at once
        // without processing events.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace ClipboardManager
