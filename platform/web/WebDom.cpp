/*
 * Wraps the calls on the page's document that the back end needs, and carries the page's events to
 * C++ handlers. TListeners::Listen puts a handler in a table shared by every TListeners and
 * registers a page function made for its index. An event comes back through tetelek_event with
 * that index, and the handler found there runs within Dispatch.
 */
#include "WebDom.h"

#include "Dispatch.h"

#include <emscripten/emscripten.h>

#include <memory>

extern "C" std::uint32_t tetelek_listener(std::size_t id);

namespace {
using THandler = std::function<void(val event)>;

// Every listener's handler, by the id the page's function calls it with;
// an id let go is used again.
std::vector<std::unique_ptr<THandler>>& Handlers() {
    // A null slot is a free id. Slots are emptied but not erased, since erasing one would shift
    // the ids that live listeners hold.
    static std::vector<std::unique_ptr<THandler>> handlers;
    return handlers;
}
} // namespace

// Called by the page (WebVal.js) for each event of a listener. A handler
// may take its own listener away: it runs from a copy.
extern "C" EMSCRIPTEN_KEEPALIVE void tetelek_event(std::size_t id, std::uint32_t event) {
    const val e = val::Adopt(event);
    Dispatch([&] {
        if (id >= Handlers().size() || !Handlers()[id]) return;
        const THandler handler = *Handlers()[id];
        handler(e);
    });
}

val Document() {
    return val::global("document");
}

val CreateElement(const std::string& tag, const std::string& className) {
    val element = Document().call<val>("createElement", tag);
    if (!className.empty()) element.set("className", className);
    return element;
}

void AppendText(const val& element, const std::string& text) {
    element.call<void>("append", Document().call<val>("createTextNode", text));
}

std::string Escaped(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    // One pass over the source, so the ampersands written here are not escaped again.
    for (const char c : text) {
        switch (c) {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        default:
            result += c;
        }
    }
    return result;
}

val ElementById(const std::string& id) {
    return Document().call<val>("getElementById", id);
}

std::string PlaceStyle(int left, int top) {
    // No semicolon at the end: what is appended brings its own, as in PlaceAndSizeStyle.
    return "left:" + std::to_string(left) + "px;top:" + std::to_string(top) + "px";
}

std::string PlaceAndSizeStyle(const TBounds& b) {
    return PlaceStyle(b.Left, b.Top) + ";width:" + std::to_string(b.Width) +
           "px;height:" + std::to_string(b.Height) + "px";
}

void SetPlace(const val& element, int left, int top) {
    val style = element["style"];
    style.set("left", std::to_string(left) + "px");
    style.set("top", std::to_string(top) + "px");
}

void SetPlaceAndSize(const val& element, const TBounds& b) {
    SetPlace(element, b.Left, b.Top);
    val style = element["style"];
    style.set("width", std::to_string(b.Width) + "px");
    style.set("height", std::to_string(b.Height) + "px");
}

TViewport Viewport() {
    const val root = Document()["documentElement"];
    return {root["clientWidth"].as<double>(), root["clientHeight"].as<double>()};
}

bool Contains(const val& outer, const val& inner) {
    // The DOM's contains throws on undefined, so a missing node is answered before the call.
    return inner.isNull() || inner.isUndefined() ? false : outer.call<bool>("contains", inner);
}

TListeners::~TListeners() {
    for (const Entry& entry : entries_) {
        // The browser finds a listener by the same function object, which is why the entry keeps
        // it. It goes before the handler, whose id another Listen may take once the slot is empty.
        entry.Target.call<void>("removeEventListener", entry.Type, entry.Listener);
        Handlers()[entry.Id].reset();
    }
}

void TListeners::Listen(const val& target, const std::string& type, THandler handler) {
    auto& handlers = Handlers();
    std::size_t id = 0;
    // The lowest free id: with 0 and 2 taken it is 1; with 0 to 2 taken it is 3, and the table
    // grows.
    while (id < handlers.size() && handlers[id])
        ++id;
    if (id == handlers.size()) handlers.emplace_back();
    handlers[id] = std::make_unique<THandler>(std::move(handler));
    const val listener = val::Adopt(tetelek_listener(id));
    target.call<void>("addEventListener", type, listener);
    entries_.push_back({target, type, listener, id});
}
