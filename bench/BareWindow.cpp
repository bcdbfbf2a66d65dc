// The floor of the start-up and memory figures: the least a Qt Widgets program with a
// Japanese interface shows, one window with a title and a line of Japanese text, which
// brings in the fonts, as any such program's first text does.
#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QLabel window(QStringLiteral("発言を作ってクリップボードへ"));
    window.setWindowTitle(QStringLiteral("bare"));
    // Sized from its text, as a window with a layout is: the font comes in before the window
    // is shown.
    window.resize(window.sizeHint().expandedTo(QSize(318, 250)));
    window.show();
    return QApplication::exec();
}
