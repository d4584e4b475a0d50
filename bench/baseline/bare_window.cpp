// The start-up benchmark's baselines: a bare Qt Widgets window of the main menu's size, shown
// and left to its event loop; with --text it also shows a line of text, so that it starts the
// toolkit's fonts as any window with text must.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.resize(660, 77);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        (new QLabel(QStringLiteral("Nota Fiscal"), &window))->adjustSize();
    window.show();
    return application.exec();
}
