// The same window built directly on Qt Widgets, without our component layer:
// the yardstick for the program's start-up cost.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    // Must come before QApplication, which reads the variable as it starts; with scaling off, the
    // coordinates below are plain pixels.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Form1");
    auto* client = new QWidget;
    QFont font("Lato");
    // A size in pixels, unlike one in points, does not change with the screen's DPI.
    font.setPixelSize(11);
    // The labels and edits inherit this font because client is their parent; the menu bar is not
    // under client and keeps its own.
    client->setFont(font);
    window.setCentralWidget(client);

    const struct {
        int x, y;
        const char* caption;
    } labels[] = {{16, 72, "osszegzes"},
                  {16, 24, "keresett elem"},
                  {152, 24, "van illyen elem?"},
                  {160, 72, "max elem"},
                  {296, 24, "hany ilyen elem van?"},
                  {280, 72, "hanyadik ez az elem a sorozatban"},
                  {160, 120, "min elem"},
                  {280, 120, "hanyadik a rendezett sorozatban"},
                  {16, 168, "rendezett sorozat"},
                  {16, 216, "masik sorozat"},
                  {16, 264, "unio"},
                  {16, 312, "metszet"},
                  {16, 360, "osszefuttatas"}};
    for (const auto& l : labels) {
        auto* label = new QLabel(l.caption, client);
        label->move(l.x, l.y);
    }
    // Each entry is x, y, width and height within client, so the first edit covers x from 72 up to
    // 137.
    const QRect edits[] = {{72, 64, 65, 21},    {80, 16, 57, 21},    {232, 16, 57, 21},
                           {208, 64, 57, 21},   {400, 16, 49, 21},   {440, 64, 41, 21},
                           {208, 112, 57, 21},  {440, 112, 41, 21},  {112, 160, 369, 21},
                           {112, 208, 369, 21}, {112, 256, 369, 21}, {112, 304, 369, 21},
                           {112, 352, 369, 21}};
    // Made before show(), the children appear with the window; a child added to a visible parent
    // would need its own show().
    for (const QRect& r : edits)
        (new QLineEdit(client))->setGeometry(r);

    // The letter after "&" is the entry's keyboard mnemonic: "m&in elem" uses i because "&max
    // elem" has m already.
    QMenu* one = window.menuBar()->addMenu("&egy tomb");
    for (const char* c : {"&osszegzes", "&eldontes", "&max elem", "m&in elem", "&linearis kereses",
                          "lo&garitmikus kereses", "meg&szamlalas"})
        one->addAction(c);
    QMenu* several = window.menuBar()->addMenu("&tobb tomb");
    for (const char* c : {"&unio", "&metszet", "&osszefuttatas"})
        several->addAction(c);
    window.menuBar()->addMenu("&rendezes")->addAction("&buborek");

    window.setGeometry(200, 106, 530, 476);
    window.show();
    return app.exec();
}
