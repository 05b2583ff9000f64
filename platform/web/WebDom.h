#pragma once

#include "Scaling.h"

#include <emscripten/val.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The page's document, reached through embind: the few things the back end
// does with its elements.

using emscripten::val;

val Document();

// A new element of `tag`, with `className` when one is given; not yet in
// the page.
val CreateElement(const std::string& tag, const std::string& className = {});

// Appends a text node, so that nothing in `text` is read as markup.
void AppendText(const val& element, const std::string& text);

// Places `element` within its positioned parent, in CSS pixels; SetPlace
// leaves its size to its content.
void SetPlace(const val& element, int left, int top);
void SetPlaceAndSize(const val& element, const TBounds& b);

// A page's string of UTF-16 as it is, also where it begins with U+FEFF:
// Emscripten's own conversion drops a leading byte order mark.
val PageString(std::u16string_view text);

// The page's viewport in CSS pixels, without its scroll bars: the desktop
// the window and its menus are placed on.
struct TViewport {
    double Width;
    double Height;
};
TViewport Viewport();

// Whether `inner` is `outer` or lies within it.
bool Contains(const val& outer, const val& inner);

// An element of the page that handles DOM events. The browser calls it
// through the DOM's EventListener interface (handleEvent), so no script of
// ours stands between. Every event runs through the layer's Dispatch: no
// exception reaches the browser, where it would arrive as a bare number.
class TEventListener {
public:
    explicit TEventListener(std::function<void(val event)> handler)
        : handler_(std::move(handler)) {}

    void handleEvent(val event);

private:
    std::function<void(val)> handler_;
};

// The listeners of one window: removed from their elements when it goes.
class TListeners {
public:
    TListeners() = default;
    TListeners(const TListeners&) = delete;
    TListeners& operator=(const TListeners&) = delete;
    ~TListeners();

    void Listen(const val& target, const std::string& type, std::function<void(val event)> handler);

private:
    struct Entry {
        val Target;
        std::string Type;
        val Handle; // the listener as the page holds it, sharing it with us
    };
    std::vector<Entry> entries_;
};
