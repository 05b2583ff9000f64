#include "QtGraphics.h"

#include <QFont>
#include <QFontMetrics>
#include <QScreen>
#include <QString>
#include <QtGlobal>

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

double PositiveNumber(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && value > 0 ? value : 1.0;
}
} // namespace

void TakeDesktopScale() {
    desktopScale = PositiveNumber(qEnvironmentVariable("QT_SCALE_FACTOR"));
    // "2", or "NAME=2;OTHER=1.5": the first screen's factor.
    QString screens = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS").section(u';', 0, 0);
    if (screens.contains(u'=')) screens = screens.section(u'=', 1);
    if (!screens.isEmpty()) desktopScale *= PositiveNumber(screens);
    for (const char* name :
         {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
          "QT_USE_PHYSICAL_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_DEVICE_PIXEL_RATIO"})
        qunsetenv(name);
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}

int ScreenPixelsPerInch(const QScreen* screen, int fallback) {
    if (!screen) return fallback;
    return qRound(screen->logicalDotsPerInchY() * desktopScale);
}
