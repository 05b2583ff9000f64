/*
 * Puts the form's labels on Qt's label: text crosses as UTF-8, bounds are relative to the parent
 * widget.
 */
#include "QtStdCtrls.h"

#include "QtGraphics.h"

#include <QFontMetrics>

TQtLabel::TQtLabel(QWidget* parent) : QLabel(parent) {
    // Qt's default guesses the format and would render a caption containing tags as rich text.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

std::string TQtLabel::Text() const {
    return text().toStdString();
}

void TQtLabel::SetText(const std::string& text) {
    setText(QString::fromStdString(text));
}

TBounds TQtLabel::Bounds() const {
    return {x(), y(), width(), height()};
}

void TQtLabel::SetBounds(const TBounds& b) {
    setGeometry(b.Left, b.Top, b.Width, b.Height);
}

TBounds TQtLabel::Extent(const std::string& text) const {
    // Measures `text`, not the caption shown, in the label's current font.
    return {0, 0, QFontMetrics(font()).horizontalAdvance(QString::fromStdString(text)),
            TextHeight(font())};
}
