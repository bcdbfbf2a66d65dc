#pragma once

#include <QProxyStyle>

// The desktop's style, but for the arrow of the menu bar's button for menus that do not fit:
// the style's own is a PNG read through an image reader, which loads every image plugin to
// ask it about the file, a millisecond and more of every start. This arrow is the program's
// art, which QImage reads itself.
class ProgramStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    // Wraps the application's style and puts this in its place; made before the first window.
    static void install();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option,
                       const QWidget *widget) const override;

private:
    explicit ProgramStyle(QStyle *desktopStyle);
};
