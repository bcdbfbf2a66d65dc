#pragma once

#include <xcb/xcb.h>

#include <functional>

// The desktop's clipboard manager, by the freedesktop clipboard-manager protocol: the owner
// of the CLIPBOARD_MANAGER selection, which saves the clipboard's text when asked and serves
// it once its owner has gone.
namespace ClipboardManager {

// Whether one runs on the X server of connection.
bool runs(xcb_connection_t *connection);

// Asks it to save the clipboard, which this program owns, and waits at most timeoutMs for
// its answer while the program's event loop serves what the manager reads. True once the
// clipboard no longer needs this program: the manager saved the text, or another program
// took the clipboard over meanwhile.
bool handOver(int timeoutMs);

// Runs the event loop until done() or timeoutMs have passed; returns done().
bool runEventsUntil(const std::function<bool()> &done, int timeoutMs);

} // namespace ClipboardManager
