#pragma once

#include "TextSteps.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

// What a single-line edit box does to its text: the text, the caret and the
// other end of the selection, typing, replacing, one step of undo, steps by
// character and by word, an input method's commit, and which character the
// view starts at. It draws nothing and takes no keys: the box that holds it
// lays out and paints the text, blinks, maps keys and the mouse to these
// operations, and talks to the clipboard and to screen readers.
//
// Text is UTF-16 and positions count its code units. Positions given are
// clamped to the text; none ends up inside a surrogate pair unless given so.
class TEditText {
public:
    // `removed` was taken out at `at`, `inserted` put there; the caret and
    // selection already stand where the change leaves them.
    using TChanged =
        std::function<void(int at, std::u16string_view removed, std::u16string_view inserted)>;
    // The width of the text from `from` to `to` laid out on its own, as the
    // view lays it out when that stretch starts the view.
    using TWidth = std::function<double(int from, int to)>;

    // Input methods see this much text either side of the caret.
    static constexpr int SurroundingText = 256;

    explicit TEditText(TCharacterBoundary boundary = CodePointBoundary);

    // Told of every change of the text.
    TChanged OnChanged;

    const std::u16string& Text() const { return text_; }
    int Size() const { return static_cast<int>(text_.size()); }
    // A text written by the program shows from its start, with the caret
    // there, and cannot be undone. Nothing happens when the text is the same.
    void SetText(std::u16string_view text);

    int Caret() const { return caret_; }
    int Anchor() const { return anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }
    int SelectionStart() const { return std::min(anchor_, caret_); }
    int SelectionEnd() const { return std::max(anchor_, caret_); }
    std::u16string_view Selected() const;

    // Moves the caret; `extend` keeps the other end of the selection.
    void MoveTo(int position, bool extend);
    void Select(int anchor, int caret);
    void SelectAll();
    // The selection goes; the caret and a run of typing stay.
    void Deselect() { anchor_ = caret_; }
    // After a double click on `word`, a drag to `position` selects whole
    // words from it, either way.
    void SelectWordsTo(std::pair<int, int> word, int position);

    // The edits: each is one step of undo, save that a run of typing at the
    // caret is one. Each tells OnChanged when the text changes.
    // Pasted text: its first line replaces the selection.
    void Insert(std::u16string_view text);
    // Typed text: its first line replaces the selection, and goes on the run.
    void Type(std::u16string_view text);
    // A stretch replaced by another program (a screen reader, say).
    void Replace(int from, int to, std::u16string_view text);
    void DeleteSelection();
    // Backspace and Delete without a selection: the whole character.
    void DeleteCharacterBefore();
    void DeleteCharacterAfter();
    // An edit that a toolkit's own box made (the browser's, on the page):
    // `text` is what the box holds now and `caret` where its caret stands.
    // The edit is what the text held so far and `text` do not share at
    // either end, ending at the caret where it can (an "a" typed after "aa"
    // went at the end); typed, it goes on a run as Type's does.
    void Edited(std::u16string_view text, int caret, bool typing);

    // One step of undo, as the classic box keeps: undoing twice redoes. An
    // undone deletion of a selection comes back selected.
    bool CanUndo() const { return undo_.valid; }
    void Undo();

    // The input method's commit, replacing the stretch from `start` to
    // `start + length` counted from the caret, as typing. While the box has
    // a selection, any input (a commit, a replacement, a change of the
    // composition: `composing`) takes the selection instead: a plain commit
    // replaces it, anything else deletes it.
    void InputMethodCommit(std::u16string_view commit, int start, int length, bool composing);
    // The stretch an input method's replacement takes: whole code points,
    // never half of a character outside the Basic Multilingual Plane.
    std::pair<int, int> InputMethodRange(int start, int length) const;
    // The first position of the text an input method is shown.
    int SurroundingStart() const { return std::max(0, caret_ - SurroundingText); }
    // A selection the input method sets: a run of typing goes on.
    void InputMethodSelect(int anchor, int caret);

    int NextCharacter(int position) const;
    int PreviousCharacter(int position) const;
    int CharacterStart(int position) const;
    int NextWord(int position) const { return NextWordStart(text_, position); }
    int PreviousWord(int position) const { return PreviousWordStart(text_, position); }
    std::pair<int, int> WordAt(int position) const { return ::WordAt(text_, position); }

    // The first character in view. The searches below measure with `width`
    // only stretches that could fit in the box, never the whole text.
    int FirstInView() const { return first_; }
    // Moves the view so that the caret, with `composition` pixels of an
    // input method's composition after it, fits within `room` pixels; when
    // the end of the text is in view and leaves room, the view moves back
    // to fill the box, as a line edit's does.
    void ScrollToCaret(int room, double composition, const TWidth& width);
    // The end of as many characters from the first in view as could fill
    // `pixels`: every character but a few (accents, joiners) is at least a
    // pixel wide.
    int ViewEnd(int pixels) const;
    // The position as far before the view as `pixels`: a drag past the left
    // edge scrolls back as fast as one past the right scrolls on.
    int BeforeView(double pixels, const TWidth& width) const;

private:
    void Edit(int from, int to, std::u16string_view with, bool typing, int caretAfter);
    void Edit(int from, int to, std::u16string_view with, bool typing) {
        Edit(from, to, with, typing, from + static_cast<int>(with.size()));
    }
    int Clamped(int position) const { return std::clamp(position, 0, Size()); }

    TCharacterBoundary boundary_;
    std::u16string text_;
    int caret_ = 0;
    int anchor_ = 0; // the other end of the selection; equal to caret_ when none
    int first_ = 0;  // the first character in view
    // The last edit, which undo takes back whole: a run of typing, a paste,
    // a deletion. It holds the text it took out and how much it put in.
    struct TUndo {
        bool valid = false;
        int at = 0;
        std::u16string removed;
        int inserted = 0;
        int caretBefore = 0, anchorBefore = 0, caretAfter = 0, anchorAfter = 0;
    };
    TUndo undo_;
    bool typing_ = false; // the last edit is a run of typing that goes on
};
