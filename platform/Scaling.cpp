/*
 * Fits a designed layout to the screen's pixels per inch in whole numbers. ScaleForScreen settles
 * the font height, has the caller's function measure text at it, and returns a
 * measured-to-designed ratio in the order ScaleBounds takes it.
 */
#include "Scaling.h"

#include <cstdint>
#include <cstdlib>

namespace {
constexpr int DesignPpi = 96;
constexpr int DefaultFontPoints = 8;
} // namespace

// Rounds the magnitude, then restores the sign: -7 * 1 / 2 gives (7 + 1) / 2 = 4, so -4. c must
// not be zero.
int MulDivRound(int a, int b, int c) {
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = std::llabs(c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int ScaledFontHeight(int designHeight, int ppi) {
    if (ppi == DesignPpi) return designHeight;
    // At 120 ppi 8 points come to -13, so a design height of -13 stays instead of growing to -16.
    if (MulDivRound(-DefaultFontPoints, ppi, 72) == designHeight) return designHeight;
    return MulDivRound(designHeight, ppi, DesignPpi);
}

TBounds ScaleBounds(const TBounds& b, int num, int den) {
    const int left = MulDivRound(b.Left, num, den);
    const int top = MulDivRound(b.Top, num, den);
    // Scaling edges keeps neighbours touching: Left 1, Width 1 at 3/2 gives edges 2 and 3, so
    // width 1.
    const int right = MulDivRound(b.Left + b.Width, num, den);
    const int bottom = MulDivRound(b.Top + b.Height, num, den);
    return {left, top, right - left, bottom - top};
}

TLayoutScale ScaleForScreen(int designFontHeight, int designTextHeight, int ppi,
                            const std::function<int(int)>& textHeight) {
    TLayoutScale scale{designFontHeight, std::nullopt};
    if (ppi == DesignPpi) return scale;
    scale.FontHeight = ScaledFontHeight(designFontHeight, ppi);
    const int measured = textHeight(scale.FontHeight);
    if (measured != designTextHeight) scale.Factor = std::make_pair(measured, designTextHeight);
    return scale;
}
