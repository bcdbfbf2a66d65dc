// A clipboard manager for make test-desktop, as the freedesktop clipboard-manager protocol
// describes one: it owns CLIPBOARD_MANAGER and, asked for SAVE_TARGETS, reads the clipboard's
// text (INCR transfers included) and answers; once the clipboard has no owner, it takes the
// clipboard and serves the text saved until another program copies. With --silent it owns
// the selection and never answers, as a hung manager. Prints "ready" once it owns the
// selection and "saved N" after each save.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

xcb_connection_t *connection;
xcb_window_t window;

xcb_atom_t atom(const char *name)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

xcb_window_t ownerOf(xcb_atom_t selection)
{
    xcb_get_selection_owner_reply_t *reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_NONE);
    std::free(reply);
    return owner;
}

// The next event of that type, others dropped; nullptr when none comes within 5 s.
xcb_generic_event_t *waitFor(uint8_t type)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        xcb_generic_event_t *event = xcb_poll_for_event(connection);
        if (!event) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        if ((event->response_type & 0x7f) == type)
            return event;
        std::free(event);
    }
    return nullptr;
}

// Reads and deletes the property; sets type to its type.
std::string takeProperty(xcb_atom_t property, xcb_atom_t *type)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 1, window, property, XCB_ATOM_ANY, 0, 0x1fffffff),
        nullptr);
    std::string value;
    *type = XCB_ATOM_NONE;
    if (reply) {
        *type = reply->type;
        value.assign(static_cast<const char *>(xcb_get_property_value(reply)),
                     xcb_get_property_value_length(reply));
        std::free(reply);
    }
    xcb_flush(connection);
    return value;
}

// The clipboard's text, as UTF8_STRING, from its owner; false when it gave none.
bool readClipboard(std::string *text)
{
    const xcb_atom_t property = atom("MORVELA_FIXTURE_DATA");
    xcb_convert_selection(connection, window, atom("CLIPBOARD"), atom("UTF8_STRING"), property,
                          XCB_CURRENT_TIME);
    xcb_flush(connection);
    auto *notify = reinterpret_cast<xcb_selection_notify_event_t *>(waitFor(XCB_SELECTION_NOTIFY));
    const bool converted = notify && notify->property != XCB_NONE;
    std::free(notify);
    if (!converted)
        return false;
    xcb_atom_t type;
    *text = takeProperty(property, &type);
    if (type != atom("INCR"))
        return true;
    // Large text comes in pieces, each announced by a new value of the property.
    text->clear();
    for (;;) {
        xcb_generic_event_t *event;
        while ((event = waitFor(XCB_PROPERTY_NOTIFY))) {
            auto *change = reinterpret_cast<xcb_property_notify_event_t *>(event);
            const bool newValue
                = change->atom == property && change->state == XCB_PROPERTY_NEW_VALUE;
            std::free(event);
            if (newValue)
                break;
        }
        if (!event)
            return false;
        const std::string piece = takeProperty(property, &type);
        if (piece.empty())
            return true;
        text->append(piece);
    }
}

void answer(const xcb_selection_request_event_t &request, xcb_atom_t property)
{
    xcb_selection_notify_event_t notify;
    std::memset(&notify, 0, sizeof notify);
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&notify));
    xcb_flush(connection);
}

// Serves the saved text to a reader of the clipboard.
void serve(const xcb_selection_request_event_t &request, const std::string &text)
{
    const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
    if (request.target == atom("TARGETS")) {
        const xcb_atom_t targets[] = {atom("TARGETS"), atom("UTF8_STRING")};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                            XCB_ATOM_ATOM, 32, 2, targets);
    } else if (request.target == atom("UTF8_STRING")) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                            request.target, 8, text.size(), text.data());
    } else {
        answer(request, XCB_NONE);
        return;
    }
    answer(request, property);
}

} // namespace

int main(int argc, char *argv[])
{
    const bool silent = argc > 1 && std::strcmp(argv[1], "--silent") == 0;
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return 1;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    window = xcb_generate_id(connection);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t manager = atom("CLIPBOARD_MANAGER");
    const xcb_atom_t clipboard = atom("CLIPBOARD");
    xcb_set_selection_owner(connection, window, manager, XCB_CURRENT_TIME);
    if (ownerOf(manager) != window)
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);

    std::string saved;
    bool serving = false;
    for (;;) {
        xcb_generic_event_t *event = xcb_poll_for_event(connection);
        if (!event) {
            if (xcb_connection_has_error(connection))
                return 0;
            // The program that owned the clipboard has gone: the saved text takes its place.
            if (!saved.empty() && !serving && ownerOf(clipboard) == XCB_NONE) {
                xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
                serving = ownerOf(clipboard) == window;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_SELECTION_REQUEST) {
            const auto request = *reinterpret_cast<xcb_selection_request_event_t *>(event);
            if (request.selection == clipboard && serving) {
                serve(request, saved);
            } else if (request.selection == manager && request.target == atom("SAVE_TARGETS")
                       && !silent) {
                std::string text;
                const bool read = readClipboard(&text);
                if (read) {
                    saved = text;
                    serving = false;
                    std::printf("saved %zu\n", saved.size());
                    std::fflush(stdout);
                }
                answer(request, read ? request.property : xcb_atom_t(XCB_NONE));
            } else if (request.selection == manager && !silent) {
                answer(request, XCB_NONE);
            }
        } else if (type == XCB_SELECTION_CLEAR) {
            // Another program copied: what was saved is no longer the clipboard.
            saved.clear();
            serving = false;
        }
        std::free(event);
    }
}
