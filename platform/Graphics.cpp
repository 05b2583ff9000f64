#include "Graphics.h"

#include <QFont>
#include <QFontMetrics>

QFont WindowFont(const std::string& name, int height) {
    // The classic dialog face is not on Linux; Lato draws the same captions
    // within a pixel or two of its widths and has the same line height.
    static const bool substituted = [] {
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Lato"));
        return true;
    }();
    (void)substituted;

    QFont font(QString::fromStdString(name));
    font.setPixelSize(height < 0 ? -height : height);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

int TextHeight(const QFont& font) { return QFontMetrics(font).lineSpacing(); }
