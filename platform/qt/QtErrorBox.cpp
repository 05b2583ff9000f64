#include "QtErrorBox.h"

#include "ApplicationTexts.h"
#include "LayerTexts.h"
#include "QtGraphics.h"
#include "X11Frame.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <vector>

namespace {

// Draws a message box's text left to right with the typed input isolated
// (IsolatedForDrawing), in place of the label's own drawing: the label keeps
// the text without the isolate's marks, which the box reports and gives to
// a screen reader.
class IsolatedTextPainter : public QObject {
public:
    IsolatedTextPainter(QLabel* label, QString drawn) : QObject(label), drawn_(std::move(drawn)) {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        auto* label = static_cast<QLabel*>(watched);
        QPainter painter(label);
        const int flags = int(QStyle::visualAlignment(Qt::LeftToRight, label->alignment())) |
                          Qt::TextForceLeftToRight | (label->wordWrap() ? Qt::TextWordWrap : 0);
        label->style()->drawItemText(&painter, label->contentsRect(), flags, label->palette(),
                                     label->isEnabled(), drawn_, label->foregroundRole());
        return true;
    }

private:
    QString drawn_;
};

// Ctrl+C in a message box copies it as a Windows message box does, which Qt
// offers on Windows alone: title, text and button between rules. The text
// is the whole message, not the lines it is shown in.
class BoxCopier : public QObject {
public:
    BoxCopier(QMessageBox* box, std::string message)
        : QObject(box), box_(box), message_(std::move(message)) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress ||
            !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
            return false;
        std::vector<std::string> buttons;
        for (const QAbstractButton* button : box_->buttons())
            buttons.push_back(button->text().toStdString());
        QGuiApplication::clipboard()->setText(QString::fromStdString(
            CopiedErrorBox(box_->windowTitle().toStdString(), message_, buttons, "\n")));
        return true;
    }

private:
    QMessageBox* box_;
    std::string message_;
};

// A style at the desktop's scale, which Qt no longer applies itself (see
// TakeDesktopScale). Qt's styles already grow their lengths (margins,
// spacings) with the screen's pixels per inch, not their fixed sizes (a
// button's least width, an icon): `lengths` scales the first, `fixed` the
// others.
class TScaledStyle : public QProxyStyle {
public:
    TScaledStyle(double lengths, double fixed) : lengths_(lengths), fixed_(fixed) {}

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        const int length = QProxyStyle::pixelMetric(metric, option, widget);
        if (length <= 0) return length; // -1: the default
        return std::max(1, qRound(length * (metric == PM_MessageBoxIconSize ? fixed_ : lengths_)));
    }
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize grown = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_PushButton) {
            const QSize least = QProxyStyle::sizeFromContents(type, option, QSize(), widget);
            grown.setWidth(std::max(grown.width(), qRound(least.width() * fixed_)));
        }
        return grown;
    }

private:
    double lengths_;
    double fixed_;
};

// The error box keeps its frame on the screen: Qt places a new window as
// if it had no frame, and a tall box centred on a window near the top of
// the screen would have its title bar above it.
class ErrorMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    // Gives the box and every widget in it the desktop's font and scale.
    void ScaleToDesktop(const QScreen* screen) {
        const double ppi = ScreenPixelsPerInch(screen, 96);
        scale_ = ppi / 96;
        setFont(DesktopFont(this));
        if (scale_ == 1.0) return;
        auto* style = new TScaledStyle(screen ? ppi / screen->logicalDotsPerInchY() : 1.0, scale_);
        style->setParent(this);
        setStyle(style); // a style reaches no child by itself
        for (QWidget* child : findChildren<QWidget*>())
            child->setStyle(style);
    }

protected:
    void showEvent(QShowEvent* event) override {
        AskForCloseButtonOnly(this); // created by now, not yet mapped
        DrawIconAtScale();
        QMessageBox::showEvent(event); // sized and placed
        const QMargins frame = FrameExtentsBeforeMapping(this).value_or(QMargins());
        const QRect area = screen()->availableGeometry();
        QRect outer = geometry().marginsAdded(frame);
        outer.moveLeft(
            std::max(area.left(), std::min(outer.left(), area.right() + 1 - outer.width())));
        outer.moveTop(
            std::max(area.top(), std::min(outer.top(), area.bottom() + 1 - outer.height())));
        setGeometry(outer.marginsRemoved(frame));
    }

private:
    // The icon at the scale, as Qt draws it on a scaled screen: from its
    // largest image, enlarged where that is smaller (the scaled style alone
    // would give the unscaled image). Set on the icon's label, so that the
    // box keeps its icon's kind; here, where the box no longer sets it anew.
    void DrawIconAtScale() {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        if (scale_ == 1.0 || !label || icon() != QMessageBox::Critical) return;
        auto* scaled = static_cast<TScaledStyle*>(style());
        const int metric =
            scaled->baseStyle()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        const QIcon picture = scaled->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, this);
        const QSize size = picture.actualSize(QSize(metric, metric)) * scale_;
        QPixmap drawn = picture.pixmap(QSize(metric, metric), scale_);
        drawn.setDevicePixelRatio(1);
        if (drawn.size() != size)
            drawn = drawn.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        label->setPixmap(drawn);
    }

    double scale_ = 1.0;
};

// The message laid out for the box on the screen it opens on: lines half
// the screen wide, or as wide as Qt lets its box grow where that leaves
// too many lines for the screen's height.
std::string LaidOutForBox(QMessageBox& box, QLabel& label, const QWidget* owner,
                          const std::string& message) {
    label.setText(QStringLiteral("x"));
    box.layout()->activate();
    const QSize chrome = box.layout()->totalMinimumSize() - label.minimumSizeHint();
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    // Qt's box is never wider than the screen where that is at most 1024
    // pixels wide, and never wider than the screen less 480 pixels, nor
    // than 1000 pixels, where it is wider.
    const int boxLimit = area.width() <= 1024 ? area.width() : std::min(area.width() - 480, 1000);
    constexpr int ManagerFrame = 48; // a window manager's title bar or borders, generously
    const QFontMetrics metrics(label.font());
    const int lines = (area.height() - chrome.height() - ManagerFrame) / metrics.lineSpacing();
    return LaidOutForDisplay(message, std::min(area.width() / 2, boxLimit) - chrome.width(),
                             boxLimit - chrome.width() - ManagerFrame, lines,
                             [&](std::string_view character) {
                                 return metrics.horizontalAdvance(QString::fromUtf8(
                                     character.data(), static_cast<qsizetype>(character.size())));
                             });
}
} // namespace

void ShowErrorBox(QWidget* owner, const std::string& title, const std::string& message) {
    // A title bar with a close button only.
    ErrorMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString(),
                        QMessageBox::NoButton, owner,
                        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint);
    box.setTextFormat(Qt::PlainText);
    box.setLayoutDirection(Qt::LeftToRight);
    // A plain button: a standard one loads a fresh icon for every box, and
    // Qt's pixmap cache keeps each of them.
    box.setDefaultButton(box.addButton(QString::fromUtf8(LayerTexts::Ok), QMessageBox::AcceptRole));
    box.ScaleToDesktop(owner ? owner->screen() : QGuiApplication::primaryScreen());
    // The message in lines that fit the screen, drawn left to right with the
    // typed input isolated; Ctrl+C copies the message itself.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const std::string shown =
        label ? LaidOutForBox(box, *label, owner, message) : ShortenedForDisplay(message);
    box.setText(QString::fromStdString(shown));
    if (label) {
        // Lines kept as they are where the box turns on its own word wrap.
        label->setMinimumWidth(QFontMetrics(label->font()).size(0, box.text()).width());
        new IsolatedTextPainter(label, QString::fromStdString(IsolatedForDrawing(shown)));
    }
    new BoxCopier(&box, message);
    box.exec();
}
