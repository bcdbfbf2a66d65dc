#include "desktop/session/EndRequests.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

// The requests that end the program are taken over: the program goes on to end in order,
// told on the event loop, whenever they come.
class tst_EndRequests : public QObject
{
    Q_OBJECT

private slots:
    void signalIsToldOnTheEventLoop_data();
    void signalIsToldOnTheEventLoop();
    void signalBeforeTheObjectIsToldOnceTheLoopRuns();
    void logOutIsTold();
};

void tst_EndRequests::signalIsToldOnTheEventLoop_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void tst_EndRequests::signalIsToldOnTheEventLoop()
{
    QFETCH(int, signal);
    EndRequests endRequests(nullptr);
    QSignalSpy told(&endRequests, &EndRequests::endRequested);
    QCOMPARE(std::raise(signal), 0);
    // Not in the handler: only once the loop runs again.
    QCOMPARE(told.count(), 0);
    QVERIFY(!EndRequests::ending());
    QTRY_COMPARE(told.count(), 1);
    QVERIFY(EndRequests::ending());
    // Several signals before the loop reads them are told at least once, never lost.
    std::raise(signal);
    std::raise(signal);
    QTRY_VERIFY(told.count() >= 2);
}

// As when the signal comes while the application object is being made.
void tst_EndRequests::signalBeforeTheObjectIsToldOnceTheLoopRuns()
{
    EndRequests::catchSignals();
    QCOMPARE(std::raise(SIGTERM), 0);
    EndRequests endRequests(nullptr);
    QSignalSpy told(&endRequests, &EndRequests::endRequested);
    QTRY_COMPARE(told.count(), 1);
}

// The session manager's Die comes as a Quit event, which Qt drops while its main loop does
// not run, as here.
void tst_EndRequests::logOutIsTold()
{
    EndRequests endRequests(nullptr);
    QSignalSpy told(&endRequests, &EndRequests::endRequested);
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    QCOMPARE(told.count(), 1);
    QVERIFY(EndRequests::ending());
}

QTEST_MAIN(tst_EndRequests)
#include "tst_endrequests.moc"
