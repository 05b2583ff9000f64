#include "StdCtrls.h"

#include "Graphics.h"

#include <QFontMetrics>
#include <limits>

namespace {
constexpr int BorderHeight = 1;
}

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
}

void TLabel::SetCaption(const std::string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    setText(QString::fromStdString(caption));
    AutoSize();
}

void TLabel::AutoSize() {
    resize(QFontMetrics(font()).horizontalAdvance(text()), TextHeight(font()));
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setTextMargins(0, 0, 0, 0);
    setMaxLength(std::numeric_limits<int>::max()); // no limit of the box's own
    setFocusPolicy(Qt::StrongFocus);
    // Keep a selection invisible while another control has the focus.
    QPalette pal = palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Inactive, QPalette::Base));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Inactive, QPalette::Text));
    setPalette(pal);
}

std::string TEdit::Text() const {
    return text().toStdString();
}

void TEdit::SetText(const std::string& value) {
    const QString qtext = QString::fromStdString(value);
    if (qtext == text()) return;
    setText(qtext);
    // The caret goes to the start, so a text wider than the box shows its
    // beginning, as with the classic edit box.
    setCursorPosition(0);
}

int TEdit::BoxHeight() const {
    return TextHeight(font()) + 8 * BorderHeight;
}
