#include "Graphics.h"

#include <QFont>
#include <QFontMetrics>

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
