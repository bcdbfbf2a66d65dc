#pragma once

#include <QObject>

class QSocketNotifier;

// The signals by which a session or a user ends a program: SIGTERM (log-out, kill), SIGINT
// (Ctrl+C) and SIGHUP (the end of the session). They are not acted on in the handler, which
// only writes a byte; the event loop reads it and tells endRequested, so that the program
// ends as when its main window is closed.
class EndSignals final : public QObject
{
    Q_OBJECT

public:
    // One for the program: it takes the signals over from now on.
    explicit EndSignals(QObject *parent);
    ~EndSignals() override;

signals:
    void endRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};
