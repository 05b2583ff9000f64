#include "WebDom.h"

#include "Dispatch.h"

#include <emscripten/bind.h>

EMSCRIPTEN_BINDINGS(web_events) {
    emscripten::class_<TEventListener>("TEventListener")
        .smart_ptr<std::shared_ptr<TEventListener>>("TEventListenerHandle")
        .function("handleEvent", &TEventListener::handleEvent);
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

val PageString(std::u16string_view text) {
    static const val decoder = [] {
        val options = val::object();
        options.set("ignoreBOM", true);
        return val::global("TextDecoder").new_(std::string("utf-16le"), options);
    }();
    return decoder.call<val>("decode", val(emscripten::typed_memory_view(
                                           text.size() * sizeof(char16_t),
                                           reinterpret_cast<const unsigned char*>(text.data()))));
}

TViewport Viewport() {
    const val root = Document()["documentElement"];
    return {root["clientWidth"].as<double>(), root["clientHeight"].as<double>()};
}

bool Contains(const val& outer, const val& inner) {
    return inner.isNull() || inner.isUndefined() ? false : outer.call<bool>("contains", inner);
}

void TEventListener::handleEvent(val event) {
    Dispatch([&] { handler_(event); });
}

TListeners::~TListeners() {
    for (const Entry& entry : entries_) {
        entry.Target.call<void>("removeEventListener", entry.Type, entry.Handle);
        entry.Handle.call<void>("delete"); // the page's share of the listener
    }
}

void TListeners::Listen(const val& target, const std::string& type,
                        std::function<void(val event)> handler) {
    val handle(std::make_shared<TEventListener>(std::move(handler)));
    target.call<void>("addEventListener", type, handle);
    entries_.push_back({target, type, handle});
}
