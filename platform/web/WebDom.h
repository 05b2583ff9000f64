#pragma once

#include "Scaling.h"
#include "WebVal.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The page's document: the few things the back end does with its elements.

val Document();

// A new element of `tag`, with `className` when one is given; not yet in
// the page.
val CreateElement(const std::string& tag, const std::string& className = {});

// Appends a text node, so that nothing in `text` is read as markup.
void AppendText(const val& element, const std::string& text);

// `text` as markup's text or an attribute's value in double quotes.
std::string Escaped(std::string_view text);

// The element of the page with `id`; null for none.
val ElementById(const std::string& id);

// "left:…px;top:…px", with "width:…px;height:…px" for SetPlaceAndSize, as
// markup's style attribute holds them.
std::string PlaceStyle(int left, int top);
std::string PlaceAndSizeStyle(const TBounds& b);

// Places `element` within its positioned parent, in CSS pixels; SetPlace
// leaves its size to its content.
void SetPlace(const val& element, int left, int top);
void SetPlaceAndSize(const val& element, const TBounds& b);

// A page's string of UTF-16 as it is, also where it begins with U+FEFF.
inline val PageString(std::u16string_view text) {
    return val(text);
}

// The page's viewport in CSS pixels, without its scroll bars: the desktop
// the window and its menus are placed on.
struct TViewport {
    double Width;
    double Height;
};
TViewport Viewport();

// Whether `inner` is `outer` or lies within it.
bool Contains(const val& outer, const val& inner);

// The listeners of one window: removed from their elements when it goes.
// Every event runs through the layer's Dispatch: no exception reaches the
// browser, where it would arrive as a bare number.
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
        val Listener; // the page's function that calls the handler
        std::size_t Id;
    };
    std::vector<Entry> entries_;
};
