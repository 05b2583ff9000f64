/*
 * Builds windows out of plain fields and appends a line to FakeLog for the creation of each
 * object, runs, errors, font changes and accelerators, so the order of calls can be read back. The
 * application makes the window, which owns the labels, boxes and menu bar it hands out by
 * reference. Bounds, texts, focus and box naming change fields without a log line. FakeLog is
 * shared by all windows and is not cleared here, so entries pile up across them.
 */
#include "FakeNative.h"

#include "Accelerators.h"

#include <cstdlib>

TFakeScreen FakeScreen;
std::vector<std::string> FakeLog;

namespace {
class TFakeApplication : public TNativeApplication {
public:
    explicit TFakeApplication(const std::string& title) {
        FakeLog.push_back("application " + title);
    }

    std::unique_ptr<TNativeWindow> NewWindow(const TFormDef& def) override {
        return std::make_unique<TFakeWindow>(def);
    }
    // Returns at once, with no event loop, so a caller carries on without input.
    int Run(TNativeWindow& main) override {
        FakeLog.push_back("run " + main.Caption());
        return 0;
    }
    void ShowError(std::string message) override { FakeLog.push_back("error " + message); }
};
} // namespace

std::string NativeExecutablePath() {
    return FakeScreen.ExecutablePath;
}

std::unique_ptr<TNativeApplication> NewNativeApplication(const TProgramIdentity&,
                                                         const std::string& title) {
    return std::make_unique<TFakeApplication>(title);
}

void TFakeLabel::SetText(const std::string& value) {
    text = value;
}

TBounds TFakeLabel::Extent(const std::string& value) const {
    // The height may be negative, so its size is what counts: "abcd" at -22 measures 4 * 6 * 22 /
    // 11 = 48 by 26.
    const int height = std::abs(fontHeight);
    return {0, 0, static_cast<int>(value.size()) * 6 * height / 11, 13 * height / 11};
}

namespace {
// Walks the tree depth first and stores each entry at its own id. Ids 1 and 4 alone give five
// slots, the gaps holding default entries; a repeated id keeps the last one visited.
void Flatten(const std::vector<TMenuEntry>& entries, std::vector<TMenuEntry>& byId) {
    for (const auto& entry : entries) {
        if (byId.size() <= entry.Id) byId.resize(entry.Id + 1);
        byId[entry.Id] = entry;
        Flatten(entry.Items, byId);
    }
}
} // namespace

TFakeMenuBar::TFakeMenuBar(const std::vector<TMenuEntry>& tree, TMenuSink& sink) : sink(sink) {
    Flatten(tree, entries);
}

void TFakeMenuBar::SetAccelerator(std::size_t id, std::size_t accelerator) {
    // Throws std::out_of_range for an id above the largest in the tree.
    const TMenuEntry& entry = entries.at(id);
    FakeLog.push_back("caption " + entry.Name + " " + MnemonicText(entry.Caption, accelerator));
}

TFakeWindow::TFakeWindow(const TFormDef& def) : caption(def.Caption), fontHeight(def.FontHeight) {
    FakeLog.push_back("window " + def.Name);
}

TNativeLabel& TFakeWindow::AddLabel(const TLabelDef& def) {
    FakeLog.push_back("label " + def.Name);
    // Held by pointer so that references already returned survive growth of the vector.
    labels.push_back(std::make_unique<TFakeLabel>());
    labels.back()->text = def.Caption;
    labels.back()->bounds = {def.Left, def.Top, def.Width, def.Height};
    labels.back()->fontHeight = fontHeight;
    return *labels.back();
}

TNativeEdit& TFakeWindow::AddBox(const TEditDef& def) {
    FakeLog.push_back("box " + def.Name);
    boxes.push_back(std::make_unique<TFakeEdit>());
    boxes.back()->bounds = {def.Left, def.Top, def.Width, def.Height};
    boxes.back()->fontHeight = fontHeight;
    return *boxes.back();
}

void TFakeWindow::NameBox(TNativeEdit& box, TNativeLabel& label) {
    // The casts are unchecked: both controls must come from this back end.
    static_cast<TFakeLabel&>(label).namedBox = &static_cast<TFakeEdit&>(box);
}

TNativeMenuBar& TFakeWindow::AddMenuBar(const std::vector<TMenuEntry>& entries, TMenuSink& sink) {
    FakeLog.push_back("menu bar");
    bar = std::make_unique<TFakeMenuBar>(entries, sink);
    return *bar;
}

int TFakeWindow::TextHeight(int height) const {
    // Must agree with the height in TFakeLabel::Extent; integer division makes -13 give 169 / 11 =
    // 15.
    return 13 * std::abs(height) / 11;
}

void TFakeWindow::SetFontHeight(int height) {
    FakeLog.push_back("font " + std::to_string(height));
    fontHeight = height;
    // Controls copy the height when added, so existing ones need updating too; their bounds stay
    // as they were.
    for (const auto& label : labels)
        label->fontHeight = height;
    for (const auto& box : boxes)
        box->fontHeight = height;
}

void TFakeWindow::SetContentExtent(int width, int height) {
    extentWidth = width;
    extentHeight = height;
}

void TFakeWindow::SetFirstFocus(TNativeEdit& box) {
    firstFocus = &static_cast<TFakeEdit&>(box);
}
