#pragma once

// The edit box and screen readers: what they learn of a box (its text,
// caret, selection and where its characters are drawn) and may change in
// it. The events that tell them of each change and move: QtEditAnnouncer.

// Has Qt ask the edit boxes through their own accessible interface. Called
// once, when the application starts.
void InstallEditAccessibility();
