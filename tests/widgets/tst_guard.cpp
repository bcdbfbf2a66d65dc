/*
 * Tests for guarded connections and the error box's text. Thrower's slot throws a different kind
 * of exception depending on the object name it receives. connectGuarded ties that slot to
 * objectNameChanged, and ErrorBoxRecorder catches what the error box would show. Each test then
 * checks the text shown and that a later signal still reaches the slot.
 */
#include "TestSupport.h"
#include "core/errors/AppError.h"
#include "widgets/dialogs/ErrorBox.h"
#include "widgets/events/HandlerGuard.h"

#include <QTest>

#include <stdexcept>

using namespace TestSupport;

// Its slot gets the new object name and chooses from it what to throw.
class Thrower : public QObject
{
    Q_OBJECT

public:
    int calls = 0;

    void handle(const QString &name)
    {
        // Counted before any throw, so calls that throw are counted too.
        ++calls;
        if (name.startsWith(QLatin1String("app:")))
            throw AppError(name.mid(4));
        if (name == QLatin1String("std"))
            throw std::runtime_error("runtime");
        // Not derived from std::exception, which exercises the guard's catch-all path.
        if (name == QLatin1String("other"))
            throw 42;
    }
};

class tst_Guard : public QObject
{
    Q_OBJECT

private slots:
    void boxText_data();
    void boxText();
    void exceptionIsShownAndNextEventRuns_data();
    void exceptionIsShownAndNextEventRuns();
};

void tst_Guard::boxText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // The data shows a dot added after a letter or a slash, but not after an empty message or one
    // ending in '.', '!' or ')'.
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("letter") << "abc"
                            << "abc.";
    QTest::newRow("ends with dot") << "abc."
                                   << "abc.";
    QTest::newRow("ends below dot") << "abc!"
                                    << "abc!";
    QTest::newRow("ends with slash") << "a/"
                                     << "a/.";
    QTest::newRow("double-byte") << "ﾌｧｲﾙが見つかりません"
                                 << "ﾌｧｲﾙが見つかりません.";
    QTest::newRow("closing paren") << "I/O ｴﾗｰ (30)"
                                   << "I/O ｴﾗｰ (30)";
}

void tst_Guard::boxText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBox::boxText(message), shown);
}

void tst_Guard::exceptionIsShownAndNextEventRuns_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("shown");
    QTest::newRow("app error") << "app:bad"
                               << "bad.";
    QTest::newRow("markup stays text") << "app:<b>x</b>"
                                       << "<b>x</b>.";
    QTest::newRow("std exception") << "std"
                                   << "runtime.";
    // Even an exception with no message shows one box, with empty text.
    QTest::newRow("anything else") << "other"
                                   << "";
}

void tst_Guard::exceptionIsShownAndNextEventRuns()
{
    QFETCH(QString, trigger);
    QFETCH(QString, shown);
    ErrorBoxRecorder box;
    Thrower sender;
    connectGuarded(&sender, &QObject::objectNameChanged, &sender, &Thrower::handle);

    // setObjectName emits objectNameChanged on this same thread, so the box text can be checked on
    // the very next line.
    sender.setObjectName(trigger);
    QCOMPARE(box.texts, QStringList{shown});
    sender.setObjectName(QStringLiteral("fine"));
    // A count of 2 shows the handler ran again after the throw; the single text shows that "fine"
    // threw nothing.
    QCOMPARE(sender.calls, 2);
    QCOMPARE(box.texts.size(), 1);
}

QTEST_GUILESS_MAIN(tst_Guard)
#include "tst_guard.moc"
