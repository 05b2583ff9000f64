#include "WebStyle.h"

#include "WebDom.h"

#include <cmath>
#include <cstdlib>

namespace {
// The classic desktop's colours and edges: the button face of the frame,
// menus and error box (the system colour ButtonFace), a raised frame, a
// sunken box, the highlight on a menu's current entry. Labels and boxes
// take their font and line height from the window. The client area leaves
// the frame's resizer its corner: WebKit gives a press there to the
// scrolling box over it, which resizes nothing.
constexpr const char* StyleSheet = R"css(
.form {
  position: absolute; box-sizing: border-box; display: flex; flex-direction: column;
  border: 4px solid; border-color: #dfdfdf #404040 #404040 #dfdfdf;
  background: ButtonFace; color: ButtonText; resize: both; overflow: hidden;
  cursor: default;
}
.caption {
  flex: none; height: 18px; margin-bottom: 1px; padding: 0 4px; line-height: 18px;
  background: linear-gradient(to right, #0a246a, #a6caf0); color: #fff; font-weight: bold;
  white-space: pre; overflow: hidden; user-select: none;
}
.menubar { flex: none; display: flex; height: 19px; line-height: 19px; user-select: none; }
.menubar > .menuentry > .menuitem { padding: 0 7px; white-space: pre; }
.menuitem { outline: none; }
.menuitem[aria-expanded="true"], .menu > .menuitem:focus { background: Highlight; color: HighlightText; }
.menu {
  position: fixed; z-index: 1; min-width: 120px; padding: 2px;
  border: 2px solid; border-color: #dfdfdf #404040 #404040 #dfdfdf;
  background: ButtonFace; box-shadow: 2px 2px 3px rgb(0 0 0 / 30%);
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
  border: 2px solid; border-color: #808080 #fff #fff #808080; outline: none;
  font: inherit; background: Field; color: FieldText;
}
.errorbox {
  padding: 0; min-width: 180px; max-width: max(480px, 50vw); max-height: calc(100vh - 16px);
  border: 2px solid; border-color: #dfdfdf #404040 #404040 #dfdfdf;
  background: ButtonFace; color: ButtonText;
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

double FreshTextWidth(const std::string& font, const std::string& text) {
    val context = CreateElement("canvas").call<val>("getContext", std::string("2d"));
    context.set("font", font);
    return context.call<val>("measureText", text)["width"].as<double>();
}

int TextHeight(const std::string& font) {
    const val metrics = MeasuringContext(font).call<val>("measureText", std::string("0"));
    return static_cast<int>(std::lround(metrics["fontBoundingBoxAscent"].as<double>() +
                                        metrics["fontBoundingBoxDescent"].as<double>()));
}
