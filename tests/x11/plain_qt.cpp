// A plain Qt program, as a desktop's other programs are: what the desktop
// gives it is what the program is measured against. Usage:
//   plain_qt palette   prints the application's palette, one "role #rrggbb"
//                      a line, and shows a window titled "plain" with a box
//   plain_qt box       shows a critical message box titled "plain", with an
//                      OK button and one line of text
//   plain_qt text      shows a window titled "plain" with a line of text in
//                      the program's window font
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {
void PrintPalette() {
    const QPalette palette = QApplication::palette();
    const struct {
        const char* name;
        QPalette::ColorRole role;
    } roles[] = {{"Window", QPalette::Window},       {"WindowText", QPalette::WindowText},
                 {"Base", QPalette::Base},           {"Text", QPalette::Text},
                 {"Button", QPalette::Button},       {"ButtonText", QPalette::ButtonText},
                 {"Light", QPalette::Light},         {"Midlight", QPalette::Midlight},
                 {"Dark", QPalette::Dark},           {"Shadow", QPalette::Shadow},
                 {"Highlight", QPalette::Highlight}, {"HighlightedText", QPalette::HighlightedText}};
    for (const auto& r : roles)
        std::printf("%s %s\n", r.name, qPrintable(palette.color(r.role).name()));
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const char* mode = argc > 1 ? argv[1] : "palette";
    if (std::strcmp(mode, "box") == 0) {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("plain"),
                        QStringLiteral("'x' is not a valid integer value."), QMessageBox::Ok);
        return box.exec() == QMessageBox::Ok ? 0 : 1;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("plain"));
    auto* layout = new QVBoxLayout(&window);
    if (std::strcmp(mode, "text") == 0) {
        auto* label = new QLabel(QStringLiteral("hanyadik ez az elem a sorozatban"));
        QFont font(QStringLiteral("Lato")); // the face and size the program's window draws in
        font.setPixelSize(11);
        label->setFont(font);
        layout->addWidget(label);
    } else {
        PrintPalette();
        layout->addWidget(new QLineEdit);
    }
    window.resize(300, 120);
    window.move(700, 600);
    window.show();
    return QApplication::exec();
}
