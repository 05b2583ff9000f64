#pragma once

#include <functional>
#include <optional>

// Layout scaling for screens whose pixels per inch differ from the design's.
// Pure arithmetic, so that any screen can be tried without having one.

struct TBounds {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TBounds&) const = default;
};

// a * b / c rounded to the nearest integer, halves away from zero.
int MulDivRound(int a, int b, int c);

// The window font's height on a screen of `ppi`: design height x ppi / 96,
// unless the default 8-point font already has that height there.
int ScaledFontHeight(int designHeight, int ppi);

// Every edge multiplied by num / den and rounded; size follows the edges.
TBounds ScaleBounds(const TBounds& bounds, int num, int den);

struct TLayoutScale {
    int FontHeight = 0;
    // measured / design text height, when it differs from 1
    std::optional<std::pair<int, int>> Factor;
};

// `textHeight` measures the text height of the face at a given font height.
TLayoutScale ScaleForScreen(int designFontHeight, int designTextHeight, int ppi,
                            const std::function<int(int fontHeight)>& textHeight);
