#pragma once

#include <QObject>

class QSocketNotifier;

// The requests by which a session or a user ends the program, at any moment of its life:
// SIGTERM (log-out, kill), SIGINT (Ctrl+C), SIGHUP (the end of the session) and the session
// manager's log-out. A signal is not acted on in its handler, which only writes a byte; the
// event loop, the main one or a dialog's, reads it and tells endRequested, so that the
// program ends as when its main window is closed.
class EndRequests final : public QObject
{
    Q_OBJECT

public:
    // Takes the signals over, first thing in the program: one that comes before the event
    // loop runs is kept and told once it does. Repeated calls change nothing.
    static void catchSignals();
    // Whether an end was told: from then on nothing may wait for the user.
    static bool ending();

    // One for the program, once the application object exists.
    explicit EndRequests(QObject *parent);
    ~EndRequests() override;

signals:
    void endRequested();

protected:
    // The session manager's log-out comes as a Quit event to the application, which Qt
    // ignores while no main event loop runs, as during a start-up error box.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tell();

    QSocketNotifier *m_notifier = nullptr;
};
