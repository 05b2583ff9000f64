/*
 * Builds a native window from a form definition and lays it out for the screen. Load creates the
 * window, wraps each native control in its public class, binds the form's fields, shows the menu
 * and scales the result. Layout needs the finished controls, and the creation handler runs last so
 * that it finds its bound fields filled.
 */
#include "Forms.h"

#include "Application.h"
#include "Bindings.h"
#include "Dispatch.h"
#include "Menus.h"
#include "Native.h"
#include "Scaling.h"
#include "StdCtrls.h"

#include <algorithm>
#include <stdexcept>

TForm::TForm() = default;

TForm::~TForm() = default;

std::string TForm::Caption() const {
    return window_ ? window_->Caption() : std::string();
}

// labels_ and edits_ are only appended to, so a form is loaded once.
void TForm::Load(const TFormDef& def, const TBindings& bindings) {
    if (!Application) throw std::logic_error("a form needs the application first");
    window_ = Application->Native()->NewWindow(def);

    for (const auto& d : def.Labels) {
        labels_.push_back(std::make_unique<TLabel>(window_->AddLabel(d), d.Caption));
        BindComponent(bindings, d.Name, labels_.back().get());
    }
    // Boxes are created in tab order but looked up by definition index: orders 2, 0, 1 create
    // boxes 1, 2, 0, and boxes[k] still matches def.Edits[k] when labels are paired below.
    std::vector<TEdit*> boxes(def.Edits.size()); // in the definition's order
    for (const std::size_t k : TabOrder(def.Edits)) {
        edits_.push_back(std::make_unique<TEdit>(window_->AddBox(def.Edits[k])));
        boxes[k] = edits_.back().get();
        BindComponent(bindings, def.Edits[k].Name, boxes[k]);
    }
    // A screen reader names each box by the label that belongs to it.
    for (std::size_t l = 0; l < def.Labels.size(); ++l)
        for (std::size_t k = 0; k < def.Edits.size(); ++k)
            if (def.Edits[k].Name == def.Labels[l].FocusControl)
                window_->NameBox(*boxes[k]->Native(), *labels_[l]->Native());

    menu_ = BuildMainMenu(def.Menu, bindings);
    menu_->ShowIn(*window_);
    ScaleForScreen(def);
    if (!edits_.empty()) window_->SetFirstFocus(*edits_.front()->Native());

    // An exception from the handler goes to the error display, and the form stays loaded.
    if (const TNotifyEvent onCreate = FindEvent(bindings, def.OnCreate))
        Dispatch([&] { onCreate(this); });
}

// The screen's pixels per inch give the font height; where the face's text
// height then differs from the design's, every place and size follows by
// that ratio. Labels fit their captions, boxes their font.
void TForm::ScaleForScreen(const TFormDef& def) {
    const TLayoutScale scale =
        ::ScaleForScreen(def.FontHeight, def.TextHeight, window_->PixelsPerInch(def.PixelsPerInch),
                         [&](int height) { return window_->TextHeight(height); });
    // Must come before the loops, since label sizes and BoxHeight are measured in the current
    // font.
    window_->SetFontHeight(scale.FontHeight);
    const auto scaled = [&](const TBounds& b) {
        return scale.Factor ? ScaleBounds(b, scale.Factor->first, scale.Factor->second) : b;
    };

    int right = 0, bottom = 0;
    const auto extend = [&](const TBounds& b) {
        right = std::max(right, b.Left + b.Width);
        bottom = std::max(bottom, b.Top + b.Height);
    };
    for (const auto& label : labels_) {
        label->Native()->SetBounds(scaled(label->Native()->Bounds()));
        // Fits the caption after scaling, so the extent below uses the label's final size.
        label->AutoSize();
        extend(label->Native()->Bounds());
    }
    const int boxHeight = window_->BoxHeight();
    for (const auto& edit : edits_) {
        TBounds b = scaled(edit->Native()->Bounds());
        // The font decides the height, not the scaled design: a box at top 40 with BoxHeight 24
        // reaches down to 64.
        b.Height = boxHeight;
        edit->Native()->SetBounds(b);
        extend(b);
    }
    window_->SetContentExtent(right, bottom);
}
