// The floor of the start-up and memory figures: the least a Qt Widgets program with this
// layout's fonts shows, one window with a title and two lines of Japanese text, one in the
// Gothic face of the controls and one in the bold Mincho face of the caption and the clock,
// which brings in both faces, as the layout's first texts do.
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The first installed family of the list, as the program picks its fonts.
QFont fontOf(const QStringList &installed, const QStringList &families, int pixels,
             bool bold = false)
{
    QFont font;
    for (const QString &family : families) {
        if (installed.contains(family)) {
            font.setFamily(family);
            break;
        }
    }
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList installed = QFontDatabase::families();
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    auto *gothic = new QLabel(QStringLiteral("発言を作ってクリップボードへ"), &window);
    gothic->setFont(fontOf(installed, {"MS PGothic", "IPAPGothic", "Noto Sans CJK JP"}, 16));
    auto *mincho = new QLabel(QStringLiteral("発言 00:00:00"), &window);
    mincho->setFont(fontOf(installed, {"MS Mincho", "IPAMincho", "Noto Serif CJK JP"}, 15, true));
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(gothic);
    layout->addWidget(mincho);
    // Sized from its text, as a window with a layout is: the fonts come in before the window
    // is shown.
    window.resize(window.sizeHint().expandedTo(QSize(318, 250)));
    window.show();
    return QApplication::exec();
}
