/*
 * Tests the application-modal windows the main window opens: the About and usage windows, the open
 * and save file dialogs, and the error box raised by a thrown AppError. whileOpen queues a
 * zero-delay timer before running a command, so the examine callback runs from the event loop
 * while the command has not yet returned, and then closes the window. The QPointer it returns
 * tells whether a modal window was seen and, later, whether closing freed it. init shows a fresh
 * main window for each row and cleanup deletes it. The tests check new windows on every command,
 * blocked clicks and lost stay-on-top places meanwhile, starting focus, and that Escape and Enter
 * do not close.
 */
#include "TestSupport.h"
#include "about/AboutWindow.h"
#include "about/UsageWindow.h"
#include "core/errors/AppError.h"
#include "main_window/MainWindow.h"
#include "palette/SymbolPalette.h"
#include "ui_MainWindow.h"
#include "ui_UsageWindow.h"
#include "widgets/events/HandlerGuard.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace TestSupport;

namespace {

// Reads the flags of the native window handle, which is what the platform was given, not the
// widget's own flags; the window must already have been shown so the handle exists.
bool staysOnTop(const QWidget *window)
{
    return window->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

// The offscreen platform has no other program to switch to, so the state change is
// announced as the platform announces it.
void announce(Qt::ApplicationState state)
{
    // Any slot connected to the application's state signal reacts as it would to the platform's
    // own announcement.
    emit qApp->applicationStateChanged(state);
}

void clickThroughWindow(QWidget *control)
{
    QWidget *window = control->window();
    // The click goes to the top-level window's handle at the control's centre, mapped into window
    // coordinates. This makes it pass through the application's modal blocking as a real click
    // would, unlike a click sent straight to the widget.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      control->mapTo(window, control->rect().center()));
}

// A symbol palette as far as this concerns it: an always-on-top window with a button.
struct StandInPalette
{
    // Shows itself at once, so a test only needs to wait for exposure before relying on its window
    // handle.
    StandInPalette()
    {
        window.setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
        window.resize(120, 60);
        button.setGeometry(10, 10, 80, 30);
        // Counts only the clicks that reach the button; a click blocked by a modal window leaves
        // it unchanged.
        QObject::connect(&button, &QPushButton::clicked, [this] { ++clicks; });
        window.show();
    }

    QWidget window;
    QPushButton button{&window};
    int clicks = 0;
};

} // namespace

class tst_AboutModal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newWindowEachTimeFreedOnClose_data();
    void newWindowEachTimeFreedOnClose();
    void otherWindowsAnswerNothingMeanwhile_data();
    void otherWindowsAnswerNothingMeanwhile();
    void programSwitchMeanwhileGivesNoPlaceBack_data();
    void programSwitchMeanwhileGivesNoPlaceBack();
    void focusOnOpening_data();
    void focusOnOpening();
    void onlyTheTitleBarCloses_data();
    void onlyTheTitleBarCloses();

private:
    // Two rows: the action's object name and the class name of the window it opens.
    void addCommands();
    // The About and usage windows, the two file dialogs and the error box.
    void addModalWindows();
    // Runs the command; while its window is open, examine sees it, then it is closed.
    QPointer<QWidget> whileOpen(const QString &command,
                                const std::function<void(QWidget *window)> &examine);

    // Rebuilt for each row in init and deleted in cleanup.
    MainWindow *m_window = nullptr;
};

void tst_AboutModal::initTestCase()
{
    // Qt's file dialog keeps its own view settings; tests keep them away from the user's.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_AboutModal::init()
{
    m_window = showMainWindow();
}

void tst_AboutModal::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void tst_AboutModal::addCommands()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("windowClass");
    QTest::newRow("about") << "aboutAction"
                           << "AboutWindow";
    QTest::newRow("usage") << "usageAction"
                           << "UsageWindow";
}

void tst_AboutModal::addModalWindows()
{
    addCommands();
    QTest::newRow("open dialog") << "openAction"
                                 << "QFileDialog";
    QTest::newRow("save dialog") << "saveAsAction"
                                 << "QFileDialog";
    // "error" names no action; whileOpen handles it by throwing inside runGuarded.
    QTest::newRow("error box") << "error"
                               << "QMessageBox";
}

QPointer<QWidget> tst_AboutModal::whileOpen(const QString &command,
                                            const std::function<void(QWidget *)> &examine)
{
    QPointer<QWidget> seen;
    // Queued before the command runs, so it fires from the modal window's event loop. It captures
    // seen by reference, so it must run before whileOpen returns.
    QTimer::singleShot(0, m_window, [&] {
        // Null if no modal window is open by then; examine is skipped and the returned pointer
        // stays null.
        seen = QApplication::activeModalWidget();
        if (!seen)
            return;
        // Only a warning: examine still runs on a window that never became active.
        if (!QTest::qWaitForWindowActive(seen))
            qWarning("modal window not active");
        examine(seen);
        // examine may already have closed or freed the window; the QPointer is null then, so close
        // is called only on a window that still exists.
        if (seen)
            seen->close();
    });
    if (command == QLatin1String("error")) {
        runGuarded([] { throw AppError(QStringLiteral("failed")); });
        return seen;
    }
    auto *action = m_window->findChild<QAction *>(command);
    // An unknown command only warns; seen stays null, and the callers' checks on it fail.
    if (!action)
        qWarning("no command %s", qPrintable(command));
    else
        action->trigger();
    return seen;
}

void tst_AboutModal::newWindowEachTimeFreedOnClose_data()
{
    addCommands();
}

void tst_AboutModal::newWindowEachTimeFreedOnClose()
{
    QFETCH(QString, command);
    QFETCH(QString, windowClass);
    ErrorBoxRecorder box;
    QString firstClass;
    // Marks the first window with a dynamic property, so the second open can tell whether it got
    // the same object back.
    QPointer<QWidget> first = whileOpen(command, [&](QWidget *window) {
        firstClass = QString::fromLatin1(window->metaObject()->className());
        window->setProperty("seenBefore", true);
    });
    QVERIFY(first);
    QCOMPARE(firstClass, windowClass);
    // The window is freed some time after close, so the check polls until the pointer clears.
    QTRY_VERIFY(first.isNull());

    bool markedBefore = true;
    bool ownedByApplication = false;
    QPointer<QWidget> second = whileOpen(command, [&](QWidget *window) {
        markedBefore = window->property("seenBefore").isValid();
        // No parent means the main window does not keep it as a child.
        ownedByApplication = !window->parent();
    });
    QVERIFY(second);
    QVERIFY(!markedBefore);
    QVERIFY(ownedByApplication);
    QTRY_VERIFY(second.isNull());
    QVERIFY(m_window->isVisible());
    QVERIFY(box.texts.isEmpty());
}

void tst_AboutModal::otherWindowsAnswerNothingMeanwhile_data()
{
    addModalWindows();
}

void tst_AboutModal::otherWindowsAnswerNothingMeanwhile()
{
    QFETCH(QString, command);
    StandInPalette palette;
    QVERIFY(QTest::qWaitForWindowExposed(&palette.window));
    m_window->compositionBox().replaceWholeIfChanged(QStringLiteral("abc"));
    setClipboardText(QStringLiteral("before"));
    // Both windows must hold their place on top before the modal window opens, or the checks below
    // prove nothing.
    QVERIFY(staysOnTop(m_window) && staysOnTop(&palette.window));

    QFETCH(QString, windowClass);
    bool applicationModal = false;
    bool seenClass = false;
    bool windowOnTop = true;
    bool mainOnTop = true;
    bool paletteOnTop = true;
    QString clipboardMeanwhile;
    whileOpen(command, [&](QWidget *window) {
        applicationModal = window->windowModality() == Qt::ApplicationModal;
        seenClass = window->inherits(windowClass.toLatin1().constData());
        windowOnTop = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        mainOnTop = staysOnTop(m_window);
        paletteOnTop = staysOnTop(&palette.window);
        // A copy that got through would put "abc" on the clipboard, so "before" meanwhile shows
        // the main window answered nothing.
        clickThroughWindow(m_window->controls().copyButton);
        clickThroughWindow(&palette.button);
        clipboardMeanwhile = clipboardText();
    });
    QVERIFY(seenClass);
    QVERIFY(applicationModal);
    // The others make way: the window itself needs no place on top.
    QVERIFY(!windowOnTop);
    QVERIFY(!mainOnTop);
    QVERIFY(!paletteOnTop);
    QCOMPARE(clipboardMeanwhile, QStringLiteral("before"));
    QCOMPARE(palette.clicks, 0);

    // Closed: both are on top again and answer as before.
    QVERIFY(staysOnTop(m_window));
    QVERIFY(staysOnTop(&palette.window));
    // The widget's own flags must come back too, not only the native handle's.
    QVERIFY(m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    clickThroughWindow(m_window->controls().copyButton);
    // The same click now reaches the copy button and copies the composition.
    QCOMPARE(clipboardText(), QStringLiteral("abc"));
    clickThroughWindow(&palette.button);
    QCOMPARE(palette.clicks, 1);
}

void tst_AboutModal::programSwitchMeanwhileGivesNoPlaceBack_data()
{
    addModalWindows();
}

void tst_AboutModal::programSwitchMeanwhileGivesNoPlaceBack()
{
    QFETCH(QString, command);
    // Just opened, the palette lies above the main window: a switch to another program
    // takes its place too.
    SymbolPalette *palette = openPalette(m_window);
    QVERIFY(palette);
    bool paletteOnTop = true;
    bool mainOnTop = true;
    whileOpen(command, [&](QWidget *) {
        announce(Qt::ApplicationInactive);
        // Both announcements arrive while the modal window is still open.
        announce(Qt::ApplicationActive);
        // The place would come back once the activation has been handled.
        QTest::qWait(50);
        paletteOnTop = staysOnTop(palette);
        mainOnTop = staysOnTop(m_window);
    });
    QVERIFY(!paletteOnTop);
    QVERIFY(!mainOnTop);

    // Polled, since the place comes back only after the closing has been handled.
    QTRY_VERIFY(staysOnTop(palette));
    QVERIFY(staysOnTop(m_window));
    // The rule of the program switch still holds afterwards.
    palette->activateWindow();
    QTRY_VERIFY(palette->isActiveWindow());
    announce(Qt::ApplicationInactive);
    // Checked at once, with no polling: leaving the program takes the active palette's place but
    // not the main window's.
    QVERIFY(!staysOnTop(palette));
    QVERIFY(staysOnTop(m_window));
    announce(Qt::ApplicationActive);
    // Coming back gives the palette its place again, after the activation has been handled.
    QTRY_VERIFY(staysOnTop(palette));
    delete palette;
}

void tst_AboutModal::focusOnOpening_data()
{
    addCommands();
}

void tst_AboutModal::focusOnOpening()
{
    QFETCH(QString, windowClass);
    QFETCH(QString, command);
    bool active = false;
    QWidget *focus = nullptr;
    QWidget *pageTab = nullptr;
    QList<QWidget *> controls;
    whileOpen(command, [&](QWidget *window) {
        active = window->isActiveWindow();
        // Read while the modal window is still open.
        focus = QApplication::focusWidget();
        controls = window->findChildren<QWidget *>();
        if (auto *usage = qobject_cast<UsageWindow *>(window))
            pageTab = usage->controls().usagePages->tabBar();
    });
    QVERIFY(active);
    if (windowClass == QLatin1String("AboutWindow")) {
        QVERIFY(!controls.isEmpty());
        // No control of the About window takes focus when it opens.
        QVERIFY(!controls.contains(focus));
    } else {
        QVERIFY(pageTab);
        // The usage window starts with focus on the tab bar of its pages.
        QCOMPARE(focus, pageTab);
    }
}

void tst_AboutModal::onlyTheTitleBarCloses_data()
{
    addCommands();
}

void tst_AboutModal::onlyTheTitleBarCloses()
{
    QFETCH(QString, command);
    bool openAfterEscape = false;
    bool openAfterEnter = false;
    QPointer<QWidget> window = whileOpen(command, [&](QWidget *shown) {
        // Sent to the window handle, so the key takes the normal path to whatever has focus.
        QTest::keyClick(shown->windowHandle(), Qt::Key_Escape);
        openAfterEscape = shown->isVisible();
        QTest::keyClick(shown->windowHandle(), Qt::Key_Return);
        openAfterEnter = shown->isVisible();
    });
    QVERIFY(openAfterEscape);
    // Neither Escape nor Enter may close the window; only the close from whileOpen does.
    QVERIFY(openAfterEnter);
    // The close from the title bar goes through the close handler and frees the window.
    QTRY_VERIFY(window.isNull());
}

QTEST_MAIN(tst_AboutModal)
#include "tst_aboutmodal.moc"
