/*
 * Passes captions and edit text on to the native controls; a label compares with its own copy of
 * the caption, an edit with what its control holds.
 */
#include "StdCtrls.h"

#include "Native.h"

#include <utility>

TLabel::TLabel(TNativeLabel& native, std::string caption)
    : native_(&native), caption_(std::move(caption)) {}

void TLabel::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    native_->SetText(caption);
    // Measures caption_, so that must already be the new one.
    AutoSize();
}

void TLabel::AutoSize() {
    const TBounds at = native_->Bounds();
    const TBounds extent = native_->Extent(caption_);
    native_->SetBounds({at.Left, at.Top, extent.Width, extent.Height});
}

std::string TEdit::Text() const {
    return native_->Text();
}

void TEdit::SetText(const std::string& text) {
    if (text == native_->Text()) return;
    native_->SetText(text);
}
