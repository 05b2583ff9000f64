#include "WebStyle.h"

#include "WebDom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {
// The classic desktop's look in the system's colours, light or dark as the
// page's scheme is: the window's face (ButtonFace) with its text in the
// window text's colour (CanvasText), boxes in the window colour (Field), the
// highlight on the title bar, an open bar entry and a menu's current entry.
// The edges of the raised frame and the sunken boxes are the face mixed
// with white and black, which keeps the light from the top left in either
// scheme (ButtonHighlight and ButtonShadow are the face itself in browsers).
// FollowSystemColours sets --face, --field and --highlight where a system
// pair reads too faintly. In forced colours the browser's palette holds;
// the highlighted entries opt out of its text backplate, which drew their
// text in black on the black of the plate. With a coarse pointer (a finger)
// the title bar, the menu bar and menu rows are at least 24 px tall, the
// window's own layout staying as designed. The client area leaves the
// frame's resizer its corner: WebKit gives a press there to the scrolling
// box over it, which resizes nothing.
constexpr const char* StyleSheet = R"css(
:root {
  --face: ButtonFace; --text: CanvasText; --field: Field; --field-text: FieldText;
  --highlight: Highlight; --highlight-text: HighlightText;
  --edge-light: color-mix(in srgb, var(--face), white 60%);
  --edge-shadow: color-mix(in srgb, var(--face), black 40%);
  --edge-dark: color-mix(in srgb, var(--face), black 65%);
}
.form {
  position: absolute; box-sizing: border-box; display: flex; flex-direction: column;
  border: 4px solid;
  border-color: var(--edge-light) var(--edge-dark) var(--edge-dark) var(--edge-light);
  background: var(--face); color: var(--text); resize: both; overflow: hidden;
  cursor: default;
}
.form.maximized { border-width: 0; resize: none; }
.caption {
  flex: none; display: flex; align-items: center; height: 18px; margin-bottom: 1px;
  padding: 0 2px 0 4px; line-height: 18px;
  background: var(--highlight);
  background: linear-gradient(to right, var(--highlight) 30%,
                              color-mix(in srgb, var(--highlight) 45%, var(--face)));
  color: var(--highlight-text); font-weight: bold;
  white-space: pre; overflow: hidden; user-select: none; touch-action: none;
}
.caption > .title { flex: 1 1 auto; min-width: 0; overflow: hidden; }
.caption > button {
  flex: none; display: grid; place-items: center; box-sizing: border-box;
  width: 16px; height: 14px; margin: 0; padding: 0; border: 1px solid;
  border-color: var(--edge-light) var(--edge-dark) var(--edge-dark) var(--edge-light);
  background: var(--face); color: var(--text);
}
.caption > button:active {
  border-color: var(--edge-dark) var(--edge-light) var(--edge-light) var(--edge-dark);
}
.caption > button::before, .caption > button.restore::after {
  content: ""; grid-area: 1 / 1; box-sizing: border-box; width: 9px; height: 8px;
  border: 1px solid; border-top-width: 2px;
}
.caption > button.restore::before, .caption > button.restore::after { width: 7px; height: 6px; }
.caption > button.restore::before { z-index: 1; translate: -1px 1px; background: var(--face); }
.caption > button.restore::after { translate: 1px -2px; }
.menubar { flex: none; display: flex; height: 19px; line-height: 19px; user-select: none; }
.menubar > .menuentry > .menuitem { padding: 0 7px; white-space: pre; }
.menuitem { outline: none; }
.menuitem[aria-expanded="true"], .menu > .menuitem:focus {
  background: var(--highlight); color: var(--highlight-text);
}
.menu {
  position: fixed; z-index: 1; min-width: 120px; padding: 2px;
  border: 2px solid;
  border-color: var(--edge-light) var(--edge-dark) var(--edge-dark) var(--edge-light);
  background: var(--face); box-shadow: 2px 2px 3px rgb(0 0 0 / 30%);
}
.menu > .menuitem { padding: 0 20px; line-height: 17px; white-space: pre; }
.client {
  position: relative; flex: 1 1 auto; min-height: 0; overflow: auto;
  clip-path: polygon(0 0, 100% 0, 100% calc(100% - 12px), calc(100% - 12px) calc(100% - 12px),
                     calc(100% - 12px) 100%, 0 100%);
}
.label { position: absolute; white-space: pre; user-select: none; }
.edit {
  position: absolute; box-sizing: border-box; margin: 0; padding: 2px 0;
  border: 2px solid;
  border-color: var(--edge-shadow) var(--edge-light) var(--edge-light) var(--edge-shadow);
  outline: none; font: inherit; background: var(--field); color: var(--field-text);
}
.errorbox {
  padding: 0; min-width: min(180px, 100% - 16px); max-width: min(max(480px, 50vw), 100% - 16px);
  max-height: calc(100% - 16px);
  border: 2px solid;
  border-color: var(--edge-light) var(--edge-dark) var(--edge-dark) var(--edge-light);
  background: var(--face); color: var(--text);
}
.errorbox::backdrop { background: transparent; }
.errorbox .message { display: flex; align-items: center; gap: 12px; padding: 14px 16px; }
.errorbox .icon { flex: none; width: 32px; height: 32px; }
.errorbox p {
  margin: 0; white-space: pre-wrap; overflow-wrap: anywhere;
  max-height: calc(100vh - 100px); overflow-y: auto;
}
.errorbox .buttons { padding: 0 0 12px; text-align: center; }
.errorbox button { min-width: 75px; height: 23px; font: inherit; }
@media (pointer: coarse) {
  .caption, .caption > .title { height: 26px; line-height: 26px; }
  .caption > button { width: 24px; height: 24px; }
  .menubar { height: 24px; line-height: 24px; }
  .menu > .menuitem { line-height: 24px; }
}
@media (forced-colors: active) {
  .caption, .menuitem[aria-expanded="true"], .menu > .menuitem:focus {
    forced-color-adjust: none; background: Highlight; color: HighlightText;
  }
}
)css";
} // namespace

// The classic dialog face is not in a browser. The page brings Lato under
// the family name "Dialog Sans" (Lato's licence reserves its own name for
// the original), as the Linux build draws the window with Lato.
std::string CssFont(const std::string& face, int height) {
    const std::string family = face == "MS Sans Serif" ? "Dialog Sans" : face;
    return std::to_string(std::abs(height)) + "px \"" + family + "\", sans-serif";
}

void InstallStyleSheet() {
    val style = CreateElement("style");
    style.set("textContent", std::string(StyleSheet));
    Document()["head"].call<void>("append", style);
}

namespace {
val Window() {
    return val::global("window");
}

// WCAG's least contrast for text.
constexpr double LeastContrast = 4.5;

struct TColour {
    double R, G, B, A; // 0 to 1
};

// A plain decimal number (digits, a point, digits) from `at`, which is left
// past it.
double Number(const std::string& text, std::size_t& at) {
    double value = 0, scale = 1;
    bool fraction = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && !fraction) {
            fraction = true;
        } else if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            if (fraction) scale *= 10;
        } else {
            break;
        }
    }
    return value / scale;
}

// A computed colour as browsers give it: rgb() or rgba() in 0 to 255, or
// color(srgb ...) in 0 to 1; none for another form.
std::optional<TColour> ParsedColour(const std::string& text) {
    const bool legacy = text.starts_with("rgb");
    if (!legacy && !text.starts_with("color(srgb ")) return std::nullopt;
    std::array<double, 4> parts{0, 0, 0, 1};
    std::size_t count = 0;
    for (std::size_t k = text.find(legacy ? '(' : ' '); k < text.size() && count < 4;) {
        const std::size_t start = text.find_first_of("0123456789.", k);
        if (start == std::string::npos) break;
        std::size_t end = start;
        parts[count++] = Number(text, end);
        k = std::max(start + 1, end);
    }
    if (count < 3) return std::nullopt;
    const double scale = legacy ? 255 : 1;
    return TColour{parts[0] / scale, parts[1] / scale, parts[2] / scale, parts[3]};
}

TColour Mixed(const TColour& a, const TColour& b, double share) { // share of b
    const auto mix = [share](double x, double y) { return x + (y - x) * share; };
    return {mix(a.R, b.R), mix(a.G, b.G), mix(a.B, b.B), 1};
}

TColour Over(const TColour& top, const TColour& under) {
    return Mixed(under, top, top.A);
}

// The browser's own pow and a plain number parser: the C library's pow and
// strtod would add 13 KB to the page.
double Luminance(const TColour& c) {
    static const val math = val::global("Math");
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : math.call<double>("pow", (v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.R) + 0.7152 * linear(c.G) + 0.0722 * linear(c.B);
}

double Contrast(const TColour& a, const TColour& b) {
    const double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// Whole bytes, as the page draws it.
TColour Rounded(const TColour& c) {
    const auto byte = [](double v) { return std::round(v * 255) / 255; };
    return {byte(c.R), byte(c.G), byte(c.B), 1};
}

std::string CssColour(const TColour& c) {
    const auto byte = [](double v) { return std::to_string(std::lround(v * 255)); };
    return "rgb(" + byte(c.R) + ", " + byte(c.G) + ", " + byte(c.B) + ")";
}

// The background `colour` moved towards black or white, whichever is
// farther from `text`, until the text reads on it.
TColour Readable(const TColour& colour, const TColour& text) {
    const TColour black{0, 0, 0, 1}, white{1, 1, 1, 1};
    const TColour& away = Contrast(text, black) > Contrast(text, white) ? black : white;
    TColour result = Rounded(colour);
    for (int step = 1; step <= 20 && Contrast(result, text) < LeastContrast; ++step)
        result = Rounded(Mixed(colour, away, step / 20.0));
    return result;
}

// The system's colours in the page's scheme, resolved on elements of it:
// each on its own, so that the page works out the style once for them all.
class TSystemColours {
public:
    static constexpr const char* Names[] = {"CanvasText", "ButtonFace", "Field",
                                            "FieldText",  "Highlight",  "HighlightText"};

    TSystemColours() : probe_(CreateElement("div")) {
        probe_.set("hidden", true);
        for (const char* name : Names) {
            const val sample = CreateElement("div");
            sample["style"].set("color", name);
            probe_.call<void>("append", sample);
        }
        Document()["body"].call<void>("append", probe_);
    }
    ~TSystemColours() { probe_.call<void>("remove"); }

    std::optional<TColour> operator()(std::string_view name) const {
        const auto at = std::find(std::begin(Names), std::end(Names), name) - std::begin(Names);
        const val sample = probe_["children"].call<val>("item", static_cast<int>(at));
        return ParsedColour(
            Window().call<val>("getComputedStyle", sample)["color"].as<std::string>());
    }

private:
    val probe_;
};

// Where a background and its text among the system's colours read at less
// than the least contrast (WebKitGTK keeps a light face under a dark
// scheme with white text; Adwaita's highlight has white at 3.77 : 1), the
// page's own background for that pair; in forced colours the palette is
// the user's.
void ChooseColours() {
    const val root = Document()["documentElement"]["style"];
    for (const char* name : {"--face", "--field", "--highlight"})
        root.call<void>("removeProperty", std::string(name));
    if (Window()
            .call<val>("matchMedia", std::string("(forced-colors: active)"))["matches"]
            .as<bool>())
        return;
    const TSystemColours system;
    const auto text = system("CanvasText"), face = system("ButtonFace");
    if (!text || !face) return;
    // Translucent colours (Chromium's highlight, WebKit's button text) as
    // drawn: a background over the face, text over its background.
    const TColour opaqueFace = Over(*face, {1, 1, 1, 1});
    const TColour faceText = Over(*text, opaqueFace);
    const TColour usedFace = Readable(opaqueFace, faceText);
    if (Contrast(opaqueFace, faceText) < LeastContrast)
        root.call<void>("setProperty", std::string("--face"), CssColour(usedFace));
    const auto choose = [&](const char* property, const char* background, const char* onIt) {
        const auto colour = system(background), itsText = system(onIt);
        if (!colour || !itsText) return;
        const TColour opaque = Over(*colour, usedFace), drawnText = Over(*itsText, opaque);
        if (Contrast(opaque, drawnText) < LeastContrast)
            root.call<void>("setProperty", std::string(property),
                            CssColour(Readable(opaque, drawnText)));
    };
    choose("--field", "Field", "FieldText");
    choose("--highlight", "Highlight", "HighlightText");
}
} // namespace

void FollowSystemColours(TListeners& listeners) {
    ChooseColours();
    for (const char* query : {"(prefers-color-scheme: dark)", "(forced-colors: active)"})
        listeners.Listen(Window().call<val>("matchMedia", std::string(query)), "change",
                         [](val) { ChooseColours(); });
}

namespace {
val MeasuringContext(const std::string& font) {
    static val context = CreateElement("canvas").call<val>("getContext", std::string("2d"));
    context.set("font", font);
    return context;
}
} // namespace

int TextWidth(const std::string& font, const std::string& text) {
    const val metrics = MeasuringContext(font).call<val>("measureText", text);
    return static_cast<int>(std::lround(metrics["width"].as<double>()));
}

val FreshCanvas() {
    return CreateElement("canvas").call<val>("getContext", "2d");
}

double TextWidthOn(const val& context, const std::string& font, const std::string& text) {
    context.set("font", font);
    return context.call<val>("measureText", text)["width"].as<double>();
}

int TextHeight(const std::string& font) {
    const val metrics = MeasuringContext(font).call<val>("measureText", std::string("0"));
    return static_cast<int>(std::lround(metrics["fontBoundingBoxAscent"].as<double>() +
                                        metrics["fontBoundingBoxDescent"].as<double>()));
}
