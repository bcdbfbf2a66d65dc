#pragma once

#include <QByteArray>
#include <QtGlobal>

class QWidget;

// A running program's window brought forward for a new launch of it: no longer minimised,
// raised and active. On X11 the launcher's start-up id gives the window manager the time of
// the user's launch, which focus-stealing prevention compares with the user's last input,
// and ends the launch's feedback (the busy cursor, the task bar's spinner).
namespace WindowActivation {

void bringForward(QWidget *window, const QByteArray &startupId);

// The X server time in a start-up id ("..._TIME1234"), or 0 when it holds none.
quint32 launchTime(const QByteArray &startupId);

// The start-up notification message that ends the launch of that id, quoted as the
// freedesktop start-up notification protocol asks.
QByteArray removeMessage(const QByteArray &startupId);

} // namespace WindowActivation
