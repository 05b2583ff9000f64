#include "X11Frame.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <xcb/xcb.h>

namespace {

// xcb allocates its replies with malloc and leaves them to the caller, so they go back through
// free, not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T> using Reply = std::unique_ptr<T, FreeReply>;

// The 0 is only_if_exists: a name the server has not met is created, not refused. XCB_ATOM_NONE
// therefore means that the request itself failed.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Reads from the start of the property and leaves it in place. `longs` counts units of 4 bytes, so
// 64 reads at most 256 bytes. A property that is not set still gives a reply, with a value of
// length 0; null means an error, such as a window that is gone. Callers have to test both.
Reply<xcb_get_property_reply_t> Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name,
                                         xcb_atom_t type, std::uint32_t longs) {
    return Reply<xcb_get_property_reply_t>(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, longs), nullptr));
}

xcb_connection_t* Connection(const QWidget* window) {
    // Other platforms (offscreen among them) may offer the interface too,
    // without a connection behind it.
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The name the running window manager gives itself (_NET_WM_NAME on its
// check window), or nothing.
std::string ManagerName(xcb_connection_t* c) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const auto check = Property(c, root, Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1);
    if (!check || xcb_get_property_value_length(check.get()) != 4) return {};
    const auto manager = *static_cast<const xcb_window_t*>(xcb_get_property_value(check.get()));
    const auto name = Property(c, manager, Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"), 64);
    if (!name) return {};
    // The value has no terminating zero, so its length comes from the reply.
    return std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(name.get())));
}

// The X window of a created top-level widget, or none. Not winId(): on a
// widget not yet created that marks it native, and Qt then makes every
// child of its parent native too, the main window's menu bar and client
// area becoming X windows of their own.
xcb_window_t WindowId(const QWidget* window) {
    return static_cast<xcb_window_t>(window->internalWinId());
}

} // namespace

void AskForCloseButtonOnly(QWidget* dialog) {
    xcb_connection_t* c = Connection(dialog);
    if (!c || !WindowId(dialog) || ManagerName(c) != "Openbox") return;
    // Other managers than the one asked read the first type they know.
    const xcb_atom_t types[] = {Atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                Atom(c, "_NET_WM_WINDOW_TYPE_DIALOG")};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, WindowId(dialog), Atom(c, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 2, types);
    xcb_flush(c);
}

std::optional<QMargins> FrameExtentsBeforeMapping(const QWidget* window) {
    xcb_connection_t* c = Connection(window);
    const xcb_window_t id = c ? WindowId(window) : xcb_window_t{};
    if (!id) return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");

    const auto supported = Property(c, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 4096);
    if (!supported) return std::nullopt;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / 4;
    if (std::find(atoms, atoms + count, request) == atoms + count) return std::nullopt;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);

    // The answer is a property on the window; a manager answers in
    // milliseconds, and a slow one only costs the correction after mapping.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < deadline) {
        if (const auto value = Property(c, id, extents, XCB_ATOM_CARDINAL, 4);
            value && xcb_get_property_value_length(value.get()) == 16) {
            const auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(value.get()));
            return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                            static_cast<int>(e[3]));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}
