/*
 * Keeps one line of text with its caret, selection, single undo step and scroll position. Nearly
 * every edit ends in Edit, which records the undo step, changes the text, places the caret and
 * then calls OnChanged; SetText and Undo change the text themselves but report in the same way.
 * The flag typing_ and the undo record together decide whether typed text joins the previous step.
 * The views passed to OnChanged point into strings that the next edit may change, so a listener
 * that keeps them must copy.
 */
#include "EditText.h"

TEditText::TEditText(TCharacterBoundary boundary) : boundary_(std::move(boundary)) {}

void TEditText::SetText(std::u16string_view text) {
    if (text == text_) return;
    // The new string is built before text_ is given up, so `text` may be a view into the box's own
    // text.
    const std::u16string old = std::exchange(text_, std::u16string(text));
    undo_ = {};
    typing_ = false;
    caret_ = anchor_ = first_ = 0;
    if (OnChanged) OnChanged(0, old, text_);
}

std::u16string_view TEditText::Selected() const {
    return std::u16string_view(text_).substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

void TEditText::MoveTo(int position, bool extend) {
    caret_ = Clamped(position);
    if (!extend) anchor_ = caret_;
    // Ends the run of typing even when the caret lands where it already stood.
    typing_ = false;
}

void TEditText::Select(int anchor, int caret) {
    anchor_ = Clamped(anchor);
    caret_ = Clamped(caret);
    typing_ = false;
}

void TEditText::SelectAll() {
    Select(0, Size());
}

// The anchor goes to the far end of `word`, so the word first clicked stays selected in both
// directions. With `word` 4 to 7, a drag back into a word starting at 0 gives anchor 7 and caret
// 0; a drag to 8, where the next word starts, selects 4 to 8 without taking that word.
void TEditText::SelectWordsTo(std::pair<int, int> word, int position) {
    const auto [from, to] = word;
    if (position < from) {
        Select(to, WordAt(position).first);
    } else if (position > to) {
        const auto [start, end] = WordAt(position);
        Select(from, position == start ? position : end);
    } else {
        Select(from, to);
    }
}

void TEditText::Insert(std::u16string_view text) {
    Edit(SelectionStart(), SelectionEnd(), FirstLine(text), false);
}

void TEditText::Type(std::u16string_view text) {
    Edit(SelectionStart(), SelectionEnd(), FirstLine(text), true);
}

void TEditText::Replace(int from, int to, std::u16string_view text) {
    // `from` is clamped first because it is the lower bound for `to`; a `to` before `from` makes
    // this an insertion at `from`.
    from = Clamped(from);
    Edit(from, std::clamp(to, from, Size()), FirstLine(text), false);
}

void TEditText::DeleteSelection() {
    Edit(SelectionStart(), SelectionEnd(), {}, false);
}

void TEditText::DeleteCharacterBefore() {
    Edit(PreviousCharacter(caret_), caret_, {}, false);
}

void TEditText::DeleteCharacterAfter() {
    Edit(caret_, NextCharacter(caret_), {}, false);
}

void TEditText::Edited(std::u16string_view text, int caret, bool typing) {
    const int size = Length(text), shorter = std::min(Size(), size);
    caret = std::clamp(caret, 0, size);
    int after = 0; // what both share at the end, none of it before the caret
    // The end is compared first, and not past the caret. For "aa" becoming "aaa" with the caret at
    // 3, nothing is matched at the end, two units match at the start, and the edit is an "a" put
    // in at 2.
    while (after < shorter && after < size - caret &&
           text_[Size() - 1 - after] == text[size - 1 - after])
        ++after;
    int before = 0;
    // Units already matched at the end are not matched again, otherwise the length passed to
    // substr could turn negative.
    while (before < shorter - after && text_[before] == text[before])
        ++before;
    Edit(before, Size() - after, text.substr(before, size - after - before), typing, caret);
}

// A run of typing goes on while each piece is typed at the caret, with no
// selection, right after the last, and nothing else happened between.
void TEditText::Edit(int from, int to, std::u16string_view with, bool typing, int caretAfter) {
    // An edit that changes nothing, such as DeleteSelection without a selection, leaves the undo
    // step and the run as they were.
    if (from == to && with.empty()) return;
    // An "a" typed at 5 records at 5, inserted 1; a "b" typed at 6 meets 5 + 1 and makes inserted
    // 2, so Undo takes both.
    const bool goesOn = typing && typing_ && undo_.valid && from == to && from == caret_ &&
                        anchor_ == caret_ && from == undo_.at + undo_.inserted;
    if (goesOn) {
        undo_.inserted += Length(with);
    } else {
        // Taken before the text and caret change. A run keeps the record of its first piece, so
        // undoing it also brings back a selection that piece replaced.
        undo_ = {true, from, text_.substr(from, to - from), Length(with), caret_, anchor_};
    }
    text_.replace(from, to - from, with);
    caret_ = anchor_ = undo_.caretAfter = undo_.anchorAfter = caretAfter;
    typing_ = typing;
    // What a run took out was reported with its first piece, so later pieces report nothing
    // removed.
    if (OnChanged)
        OnChanged(from, goesOn ? std::u16string_view() : undo_.removed,
                  std::u16string_view(text_).substr(from, with.size()));
}

void TEditText::Undo() {
    if (!undo_.valid) return;
    std::u16string taken = text_.substr(undo_.at, undo_.inserted);
    text_.replace(undo_.at, undo_.inserted, undo_.removed);
    // The record is turned round to describe the opposite change, which is why a second Undo
    // redoes. After "x" replaced "abc", undoing leaves inserted 3 and removed "x". The length must
    // be read before `removed` is overwritten.
    undo_.inserted = Length(undo_.removed);
    undo_.removed = std::move(taken);
    std::swap(undo_.caretBefore, undo_.caretAfter);
    std::swap(undo_.anchorBefore, undo_.anchorAfter);
    caret_ = undo_.caretAfter;
    anchor_ = undo_.anchorAfter;
    typing_ = false;
    if (OnChanged)
        OnChanged(undo_.at, undo_.removed,
                  std::u16string_view(text_).substr(undo_.at, undo_.inserted));
}

void TEditText::InputMethodCommit(std::u16string_view commit, int start, int length,
                                  bool composing) {
    commit = FirstLine(commit);
    if (HasSelection() && (!commit.empty() || length > 0 || composing)) {
        if (length == 0 && !commit.empty())
            Edit(SelectionStart(), SelectionEnd(), commit, true);
        else
            DeleteSelection();
        return;
    }
    if (commit.empty() && length <= 0) return;
    const auto [from, to] = InputMethodRange(start, length);
    // Text taken away without a commit leaves the caret where it stood
    // among what is left.
    const int at = caret_;
    // With the caret at 5 and 1 to 3 taken away, it moves to 3; a caret inside the stretch goes to
    // its start.
    const int caretAfter = !commit.empty() ? from + Length(commit)
                           : at <= from    ? at
                           : at >= to      ? at - (to - from)
                                           : from;
    Edit(from, to, commit, true, caretAfter);
}

std::pair<int, int> TEditText::InputMethodRange(int start, int length) const {
    const int size = Size();
    int from = std::clamp(caret_ + start, 0, size);
    int to = std::clamp(from + length, from, size);
    const auto splits = [this, size](int position) {
        return position > 0 && position < size && IsLowSurrogate(text_[position]) &&
               IsHighSurrogate(text_[position - 1]);
    };
    // A stretch that starts or ends between two surrogates grows to take the whole pair, even when
    // it was empty.
    if (splits(from)) --from;
    if (splits(to)) ++to;
    return {from, to};
}

// Unlike Select, this leaves typing_ alone; Edit still starts a new undo step if the caret is no
// longer at the end of the run.
void TEditText::InputMethodSelect(int anchor, int caret) {
    anchor_ = Clamped(anchor);
    caret_ = Clamped(caret);
}

int TEditText::NextCharacter(int position) const {
    return ::NextCharacter(text_, position, boundary_);
}

int TEditText::PreviousCharacter(int position) const {
    return ::PreviousCharacter(text_, position, boundary_);
}

int TEditText::CharacterStart(int position) const {
    return ::CharacterStart(text_, position, boundary_);
}

void TEditText::ScrollToCaret(int room, double composition, const TWidth& width) {
    const int size = Size();
    // The first of [lo, hi) from which the text up to `end` fits; hi when none.
    const auto firstFitting = [&](int lo, int hi, int end) {
        // Halving relies on the text getting no wider as its start moves right.
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (width(mid, end) + composition <= room)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo;
    };
    // The text may have become shorter since the view was last placed.
    first_ = std::clamp(first_, 0, size);
    if (caret_ < first_) {
        first_ = caret_;
    } else if (caret_ - first_ > room || width(first_, caret_) + composition > room) {
        // At a pixel or more per character, no earlier start could fit: with `room` 100 and the
        // caret at 500, the search begins at 400 at the lowest.
        first_ = firstFitting(std::max(first_, caret_ - room), caret_, caret_);
    }
    first_ = std::min(CharacterStart(first_), caret_);
    // The whole tail is in view with room to spare, so an earlier start is looked for. With size
    // 300, `room` 100 and first_ 280, the search runs from 199 to 280.
    if (first_ > 0 && size - first_ <= room && width(first_, size) + composition < room)
        first_ = CharacterStart(firstFitting(std::max(0, size - room - 1), first_, size));
}

int TEditText::ViewEnd(int pixels) const {
    return CharacterStart(std::min(Size(), first_ + pixels + 16));
}

int TEditText::BeforeView(double pixels, const TWidth& width) const {
    // The last start from which the text up to the view is `pixels` wide.
    int lo = std::max(0, first_ - static_cast<int>(pixels) - 1);
    int hi = first_;
    while (lo < hi) {
        // Rounded up because `lo` may be set to `mid`: with 3 and 4, rounding down would give 3
        // again and the loop would not end.
        const int mid = lo + (hi - lo + 1) / 2;
        if (width(mid, first_) >= pixels)
            lo = mid;
        else
            hi = mid - 1;
    }
    return CharacterStart(lo);
}
