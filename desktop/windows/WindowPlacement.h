#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where the program's windows open: each at its own place, and always on the screen it is
// on, whatever the scale and however late the window manager frames and places it.
namespace WindowPlacement {

// Where a window frame of frameSize goes to stand centred on screen; never left of or
// above the screen's edge, even when it is larger than the screen.
QPoint centred(const QRect &screen, const QSize &frameSize);

// Where frame goes to lie on screen, moved just enough: a frame that fits stays where it
// is; one larger than the screen has its left and top edges on it.
QPoint within(const QRect &screen, const QRect &frame);

// Centres window, frame and menu bar included, on its screen when it is first shown, and
// keeps it centred while the window system frames and places it.
void centreOnFirstShow(QWidget *window);

// Leaves window at the place it was moved to before its first showing, unless that runs
// off the screen: then it is moved just enough to lie on it.
void keepOnScreenOnFirstShow(QWidget *window);

} // namespace WindowPlacement
