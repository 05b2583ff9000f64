#pragma once

// Every word the layer itself puts before the user, in one place. The
// program's own texts come from its window definition and its errors; these
// are the layer's: a box's context menu, the error box's button and what it
// says of an error without a message or of a message too long to show, and
// the names of a title bar's buttons where the layer draws them.
namespace LayerTexts {
inline constexpr char Undo[] = "Visszavonas";
inline constexpr char Cut[] = "Kivagas";
inline constexpr char Copy[] = "Masolas";
inline constexpr char Paste[] = "Beillesztes";
inline constexpr char Delete[] = "Torles";
inline constexpr char SelectAll[] = "Mindet kijeloli";
inline constexpr char Ok[] = "OK";
inline constexpr char Maximize[] = "Teljes meret";
inline constexpr char Restore[] = "Elozo meret";
inline constexpr char UnknownError[] = "Unknown error";
inline constexpr char CharactersLeftOut[] = " characters left out "; // after the count
} // namespace LayerTexts
