/*
 * Qt Test suite for the typing meter as seen through a real main window: key counts, per-second
 * and per-minute rates, the elapsed-time clock and the character count. init() installs a lambda
 * returning m_now as TickCounter's source before the window is created, so the meter takes its
 * start time from that fake uptime. Tests then advance m_now and call tick() through tickAfter(),
 * or leave the tick to the window's one-second timer, and check the status labels and the meter's
 * counters. cleanup() deletes the window before clearing the source.
 */
#include "TestSupport.h"
#include "core/meter/TickCounter.h"
#include "main_window/MainWindow.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

using namespace TestSupport;

// The meter on a real main window: real key and input-method events reach compositionBox, the
// tick counter is a fake that the test moves, and the test runs each tick itself.
class tst_MeterWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clockStartsAtEndOfCreation();
    void clockTicksEverySecondOnTheEventLoop();
    void fiveActiveSeconds();
    void pauseKeepsLastRate();
    void noTypingOnlyClockRuns();
    void lateTickTakesAllPresses();

    void keyCounting_data();
    void keyCounting();
    void autoRepeatCountsEveryKeyDown();
    void inputMethodEvents();

    void characterCount_data();
    void characterCount();
    void characterCountFollowsEveryChange();

private:
    void typeKeys(int count);
    void tickAfter(qint64 milliseconds);
    // Returns a status label's text: 0 is the character count, 1 keys per second, 2 keys per
    // minute.
    QString panel(int index) const;

    // Fake uptime in milliseconds, read through the lambda given to TickCounter.
    qint64 m_now = 0;
    MainWindow *m_window = nullptr;
    Ui::MainWindow *ui = nullptr;
};

void tst_MeterWindow::init()
{
    // Uptime of two hours and half a second when the window is created.
    m_now = 7'200'500;
    // The source has to be set before showMainWindow, because the meter reads its start time while
    // the window is being created.
    TickCounter::setSource([this] { return m_now; });
    m_window = showMainWindow();
    ui = &m_window->controls();
    // keyCounting checks that this focus survives each key.
    ui->compositionBox->setFocus();
}

void tst_MeterWindow::cleanup()
{
    delete m_window;
    m_window = nullptr;
    // The source is cleared only after the window is gone, so the window never runs with a lambda
    // that points at a fixture state already torn down.
    TickCounter::setSource({});
}

void tst_MeterWindow::typeKeys(int count)
{
    // One 'a' click per key, so count presses are made.
    QTest::keyClicks(ui->compositionBox, QString(count, QLatin1Char('a')));
}

void tst_MeterWindow::tickAfter(qint64 milliseconds)
{
    // Time moves first so that the tick reads the new time.
    m_now += milliseconds;
    m_window->meterDisplay().tick();
}

QString tst_MeterWindow::panel(int index) const
{
    // The array order fixes the index meaning used by every test.
    const QLabel *panels[] = {ui->characterCount, ui->keysPerSecond, ui->keysPerMinute};
    return panels[index]->text();
}

void tst_MeterWindow::clockStartsAtEndOfCreation()
{
    // 7,200,500 ms gives 7200 whole seconds as the start.
    QCOMPARE(m_window->meterDisplay().meter().startSeconds(), qint64(7200));
    QCOMPARE(ui->clockLabel->text(), QStringLiteral("00:00:00"));
    // At 7,200,999 ms the first whole second has not been reached yet.
    tickAfter(499);
    QCOMPARE(ui->clockLabel->text(), QStringLiteral("00:00:00"));
    // 7,201.0 s: the first whole second since 7,200.5 s.
    tickAfter(1);
    QCOMPARE(ui->clockLabel->text(), QStringLiteral("00:00:01"));
    // 3,724,000 ms is 3,724 s, that is 1 h 2 min 4 s, which added to the 1 s already shown gives
    // 01:02:05.
    tickAfter(3'724'000);
    QCOMPARE(ui->clockLabel->text(), QStringLiteral("01:02:05"));
}

void tst_MeterWindow::clockTicksEverySecondOnTheEventLoop()
{
    // The clock timer is found by object name and must repeat every 1000 ms.
    auto *clock = m_window->findChild<QTimer *>(QStringLiteral("clockTimer"));
    QVERIFY(clock);
    QVERIFY(clock->isActive());
    QVERIFY(!clock->isSingleShot());
    QCOMPARE(clock->interval(), 1000);
    // No test calls the tick here: the timer does, from the event loop.
    m_now += 3'000;
    // QTRY keeps the event loop running for up to 3 s, so the timer fires and reads the time moved
    // 3 s ahead.
    QTRY_COMPARE_WITH_TIMEOUT(ui->clockLabel->text(), QStringLiteral("00:00:03"), 3'000);
}

void tst_MeterWindow::fiveActiveSeconds()
{
    // Each tick shows the presses since the previous one; the per-minute label stays at zero for
    // the first four seconds.
    for (int presses : {5, 6, 7, 8}) {
        typeKeys(presses);
        tickAfter(1000);
        QCOMPARE(panel(1), QString::number(presses) + QStringLiteral("／秒"));
        QCOMPARE(panel(2), QStringLiteral("0／分"));
    }
    typeKeys(9);
    tickAfter(1000);
    QCOMPARE(panel(1), QStringLiteral("9／秒"));
    // After the fifth active second, the per-minute label shows 390.
    QCOMPARE(panel(2), QStringLiteral("390／分"));
    QCOMPARE(ui->clockLabel->text(), QStringLiteral("00:00:05"));
}

void tst_MeterWindow::pauseKeepsLastRate()
{
    // Seconds without presses keep showing the last rate and add no sample, so the sample count
    // stays at 1.
    typeKeys(3);
    tickAfter(1000);
    QCOMPARE(panel(1), QStringLiteral("3／秒"));
    for (int second = 2; second <= 4; ++second) {
        tickAfter(1000);
        QCOMPARE(panel(1), QStringLiteral("3／秒"));
        QCOMPARE(ui->clockLabel->text(), QStringLiteral("00:00:0%1").arg(second));
    }
    QCOMPARE(m_window->meterDisplay().meter().sampleCount(), 1);
}

void tst_MeterWindow::noTypingOnlyClockRuns()
{
    // With no key pressed only the clock advances, and both rates stay at zero.
    for (int second = 1; second <= 3; ++second) {
        tickAfter(1000);
        QCOMPARE(panel(1), QStringLiteral("0／秒"));
        QCOMPARE(panel(2), QStringLiteral("0／分"));
        QCOMPARE(ui->clockLabel->text(), QStringLiteral("00:00:0%1").arg(second));
    }
}

void tst_MeterWindow::lateTickTakesAllPresses()
{
    // The first tick takes 2 presses; the later 4 + 5 + 6 = 15 presses all fall into the single
    // late tick, giving 2 samples and a total of 17.
    typeKeys(2);
    tickAfter(1000);
    // Three and a half seconds of typing, then a single tick.
    typeKeys(4);
    m_now += 1000;
    typeKeys(5);
    m_now += 1000;
    typeKeys(6);
    tickAfter(1500);
    QCOMPARE(panel(1), QStringLiteral("15／秒"));
    // Time now stands at 7,200,500 + 1,000 + 1,000 + 1,000 + 1,500 = 7,205,000 ms, five seconds
    // after the 7200 s start.
    QCOMPARE(ui->clockLabel->text(), QStringLiteral("00:00:05"));
    QCOMPARE(m_window->meterDisplay().meter().sampleCount(), 2);
    QCOMPARE(m_window->meterDisplay().meter().sampleTotal(), 17);
}

void tst_MeterWindow::keyCounting_data()
{
    // counted is the key count expected after one click of key with modifiers; focusStays is
    // whether the composition box keeps the focus.
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("counted");
    QTest::addColumn<bool>("focusStays");
    // Every key counts one, including arrows, function keys and Shift on its own.
    QTest::newRow("letter") << int(Qt::Key_A) << 0 << 1 << true;
    QTest::newRow("enter") << int(Qt::Key_Return) << 0 << 1 << true;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << 1 << true;
    QTest::newRow("arrow") << int(Qt::Key_Left) << 0 << 1 << true;
    QTest::newRow("function key") << int(Qt::Key_F5) << 0 << 1 << true;
    QTest::newRow("shift key") << int(Qt::Key_Shift) << 0 << 1 << true;
    // A click with modifiers presses the modifier keys first, and each of them counts.
    QTest::newRow("alt letter") << int(Qt::Key_Z) << int(Qt::AltModifier) << 2 << true;
    QTest::newRow("ctrl tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << 2 << true;
    // A plain Tab moves the focus (tabChangesFocus) and counts nothing.
    QTest::newRow("tab") << int(Qt::Key_Tab) << 0 << 0 << false;
    // Only the Shift key itself.
    QTest::newRow("shift tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 1 << false;
}

void tst_MeterWindow::keyCounting()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, counted);
    QFETCH(bool, focusStays);

    QVERIFY(ui->compositionBox->hasFocus());
    // The ints from the data rows are cast back to Qt's key and modifier types.
    QTest::keyClick(ui->compositionBox, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(m_window->meterDisplay().meter().keyCount(), counted);
    QCOMPARE(ui->compositionBox->hasFocus(), focusStays);
}

void tst_MeterWindow::autoRepeatCountsEveryKeyDown()
{
    QTest::keyClicks(ui->compositionBox, QStringLiteral("ab"));
    // Hand-made events: one press, two auto-repeat presses and one release; a, b and three x's
    // give 5 key-downs, and the release adds nothing.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(ui->compositionBox, &press);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), true);
    QApplication::sendEvent(ui->compositionBox, &repeat);
    QApplication::sendEvent(ui->compositionBox, &repeat);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(ui->compositionBox, &release);
    QCOMPARE(m_window->compositionBox().text(), QStringLiteral("abxxx"));
    QCOMPARE(m_window->meterDisplay().meter().keyCount(), 5);
}

void tst_MeterWindow::inputMethodEvents()
{
    // Sends one input method event with the given pre-edit, commit and attributes, and returns the
    // key count afterwards.
    const auto send = [this](const QString &preedit, const QString &commit = QString(),
                             const QList<QInputMethodEvent::Attribute> &attributes = {}) {
        QInputMethodEvent event(preedit, attributes);
        event.setCommitString(commit);
        QApplication::sendEvent(ui->compositionBox, &event);
        return m_window->meterDisplay().meter().keyCount();
    };
    // A Cursor attribute at position 0 with length 1: only the caret in the pre-edit moves.
    const QList<QInputMethodEvent::Attribute> caretAtStart{
        {QInputMethodEvent::Cursor, 0, 1, QVariant()}};

    QCOMPARE(send(QStringLiteral("k")), 1);
    // Only the caret in the pre-edit text moves.
    QCOMPARE(send(QStringLiteral("k"), QString(), caretAtStart), 1);
    // Each change of the pre-edit text counts one.
    QCOMPARE(send(QStringLiteral("か")), 2);
    QCOMPARE(send(QStringLiteral("かん")), 3);
    // The pre-edit text is not yet part of the composition.
    QCOMPARE(panel(0), QStringLiteral("0文字"));
    // Committing counts one and puts the character into the composition, which the character count
    // then shows.
    QCOMPARE(send(QString(), QStringLiteral("缶")), 4);
    QCOMPARE(m_window->compositionBox().text(), QStringLiteral("缶"));
    QCOMPARE(panel(0), QStringLiteral("1文字"));
    // Nothing to change: no pre-edit text before or after, nothing committed.
    QCOMPARE(send(QString()), 4);
    // Cancelling a pre-edit text changes it.
    QCOMPARE(send(QStringLiteral("a")), 5);
    // Clearing a pending pre-edit counts one and leaves the composition unchanged.
    QCOMPARE(send(QString()), 6);
    QCOMPARE(m_window->compositionBox().text(), QStringLiteral("缶"));
}

void tst_MeterWindow::characterCount_data()
{
    // initial is the composition before the insert, inserted the text line's content, and expected
    // the character label afterwards.
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("expected");
    // The kaomoji counts 5 characters; CRLF counts two, so "ab\r\ncd" is 6.
    QTest::newRow("kaomoji into empty") << ""
                                        << "（＾ω＾）"
                                        << "5文字";
    QTest::newRow("line break counts two") << "ab\r\ncd"
                                           << ""
                                           << "6文字";
    // A character outside the BMP counts two, so "a" plus one emoji is 3.
    QTest::newRow("outside the BMP counts two") << "a"
                                                << "\U0001F600"
                                                << "3文字";
    // 2 + 2 + 2 + 2 characters plus "xyz" make 11.
    QTest::newRow("insertion into lines") << "ab\r\n\r\ncd"
                                          << "xyz"
                                          << "11文字";
}

void tst_MeterWindow::characterCount()
{
    QFETCH(QString, initial);
    QFETCH(QString, inserted);
    QFETCH(QString, expected);

    m_window->compositionBox().replaceWholeIfChanged(initial);
    ui->textLine->setText(inserted);
    // The insert appends here, so the text must equal initial followed by inserted.
    QTest::mouseClick(ui->insertTextButton, Qt::LeftButton);
    QCOMPARE(m_window->compositionBox().text(), initial + inserted);
    QCOMPARE(panel(0), expected);
}

void tst_MeterWindow::characterCountFollowsEveryChange()
{
    QTest::keyClicks(ui->compositionBox, QStringLiteral("ab"));
    QCOMPARE(panel(0), QStringLiteral("2文字"));
    // Ctrl+Return adds a line break that counts two, and a single Backspace removes both.
    QTest::keyClick(ui->compositionBox, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(panel(0), QStringLiteral("4文字"));
    QTest::keyClick(ui->compositionBox, Qt::Key_Backspace);
    QCOMPARE(panel(0), QStringLiteral("2文字"));

    ui->textLine->setText(QStringLiteral("（＾ω＾）"));
    QTest::mouseClick(ui->insertTextButton, Qt::LeftButton);
    QCOMPARE(panel(0), QStringLiteral("7文字"));
    // Clear empties the composition, and Undo brings "ab" and its count of 2 back.
    QTest::mouseClick(ui->clearButton, Qt::LeftButton);
    QCOMPARE(panel(0), QStringLiteral("0文字"));
    QTest::mouseClick(ui->undoButton, Qt::LeftButton);
    QCOMPARE(m_window->compositionBox().text(), QStringLiteral("ab"));
    QCOMPARE(panel(0), QStringLiteral("2文字"));
    // a, b, Ctrl, Enter, Backspace; the commands leave the counter alone.
    QCOMPARE(m_window->meterDisplay().meter().keyCount(), 5);
}

// QTEST_MAIN supplies main() for this suite, and the moc include is needed for the Q_OBJECT class
// in this file.
QTEST_MAIN(tst_MeterWindow)
#include "tst_meter_window.moc"
