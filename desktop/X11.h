#pragma once

#include <xcb/xcb.h>

// The X server of the program, where it runs on one.
namespace X11 {

// Qt's connection to the X server; nullptr on any other platform (offscreen, Wayland).
xcb_connection_t *connection();

// The atom of that name, made if the server has none yet; XCB_ATOM_NONE when the server
// does not answer.
xcb_atom_t intern(xcb_connection_t *connection, const char *name);

// An atom that exists on the server already; XCB_ATOM_NONE when none has that name.
xcb_atom_t existing(xcb_connection_t *connection, const char *name);

} // namespace X11
