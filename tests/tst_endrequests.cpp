#include "desktop/session/EndSignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

// The signals that end the program are taken over: the program goes on to end in order,
// told on the event loop.
class tst_EndSignals : public QObject
{
    Q_OBJECT

private slots:
    void signalIsToldOnTheEventLoop_data();
    void signalIsToldOnTheEventLoop();
};

void tst_EndSignals::signalIsToldOnTheEventLoop_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void tst_EndSignals::signalIsToldOnTheEventLoop()
{
    QFETCH(int, signal);
    EndSignals endSignals(nullptr);
    QSignalSpy told(&endSignals, &EndSignals::endRequested);
    QCOMPARE(std::raise(signal), 0);
    // Not in the handler: only once the loop runs again.
    QCOMPARE(told.count(), 0);
    QTRY_COMPARE(told.count(), 1);
    // Several signals before the loop reads them are told at least once, never lost.
    std::raise(signal);
    std::raise(signal);
    QTRY_VERIFY(told.count() >= 2);
}

QTEST_MAIN(tst_EndSignals)
#include "tst_endsignals.moc"
