#include "QtGraphics.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <cstdio>

QFont WindowFont(const std::string& name, int height) {
    // The classic dialog face is not on Linux; Lato draws the same captions
    // within a pixel or two of its widths and has the same line height.
    // Named directly: a substitution would first search the whole database.
    const QString family =
        name == "MS Sans Serif" ? QStringLiteral("Lato") : QString::fromStdString(name);
    QFont font(family);
    font.setPixelSize(height < 0 ? -height : height);
    return font;
}

int TextHeight(const QFont& font) {
    return QFontMetrics(font).lineSpacing();
}

namespace {
double desktopScale = 1.0;

// A desktop's scale lies within 0.25 to 8 times 96 ppi; anything else (a
// typing error, "inf", "1e6") would lay the controls out in garbage or take
// gigabytes, and is ignored with one line on standard error.
constexpr double LeastScale = 0.25;
constexpr double GreatestScale = 8.0;

// `number` is the part of `variable`'s setting that gives the value.
double SaneNumber(const std::string& program, const char* variable, const QString& number,
                  double least, double greatest, double otherwise) {
    bool ok = false;
    const double value = number.trimmed().toDouble(&ok);
    if (ok && std::isfinite(value) && value >= least && value <= greatest) return value;
    std::fprintf(stderr, "%s: %s=%s ignored: not a number from %g to %g\n", program.c_str(),
                 variable, qPrintable(qEnvironmentVariable(variable)), least, greatest);
    return otherwise;
}

double DesktopDpi(const QScreen* screen) {
    // Two sane factors together, or a screen that claims an absurd density,
    // still stay within the range.
    const double ppi = screen->logicalDotsPerInchY() * desktopScale;
    return std::clamp(ppi, 96 * LeastScale, 96 * GreatestScale);
}
} // namespace

void TakeDesktopScale(const std::string& program) {
    desktopScale = 1.0;
    if (!qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        desktopScale =
            SaneNumber(program, "QT_SCALE_FACTOR", qEnvironmentVariable("QT_SCALE_FACTOR"),
                       LeastScale, GreatestScale, 1.0);
    // "2", or "NAME=2;OTHER=1.5": the first screen's factor.
    QString screens = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS").section(u';', 0, 0);
    if (screens.contains(u'=')) screens = screens.section(u'=', 1);
    if (!screens.isEmpty())
        desktopScale *=
            SaneNumber(program, "QT_SCREEN_SCALE_FACTORS", screens, LeastScale, GreatestScale, 1.0);
    // Qt applies the font's pixels per inch itself, as the screen's.
    if (!qEnvironmentVariableIsEmpty("QT_FONT_DPI") &&
        SaneNumber(program, "QT_FONT_DPI", qEnvironmentVariable("QT_FONT_DPI"), 96 * LeastScale,
                   96 * GreatestScale, 0) == 0)
        qunsetenv("QT_FONT_DPI");
    for (const char* name :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
          "QT_USE_PHYSICAL_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_DEVICE_PIXEL_RATIO"})
        qunsetenv(name);
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

int ScreenPixelsPerInch(const QScreen* screen, int fallback) {
    return screen ? qRound(DesktopDpi(screen)) : fallback;
}

QFont DesktopFont(const QWidget* widget) {
    QFont font = QApplication::font(widget);
    const QScreen* screen = widget->screen();
    if (!screen) return font;
    // Qt sizes the font by the screen's logical DPI; the rest is ours.
    const double scale = DesktopDpi(screen) / screen->logicalDotsPerInchY();
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    else
        font.setPixelSize(std::max(1, qRound(font.pixelSize() * scale)));
    return font;
}
