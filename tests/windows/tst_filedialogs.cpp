/*
 * Tests the Open and Save As dialogs that the main window shows. Each dialog is answered by a
 * FileDialogAnswer built before the action is triggered, which confirms with a path or cancels and
 * records in a SeenFileDialog what it saw. The checks cover the dialog's settings and placement,
 * the names it keeps between showings, how a default suffix completes a typed name, and whether
 * the columns of its file list fit their text. Files live in temporary folders, and each test's
 * ErrorBoxRecorder must end with no error text.
 */
#include "FileDialogAnswer.h"
#include "TestSupport.h"
#include "main_window/MainWindow.h"
#include "ui_MainWindow.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace TestSupport;

class tst_FileDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void settings_data();
    void settings();
    void keptNamesStartTheNextShowing();
    void defaultSuffix_data();
    void defaultSuffix();
    void columnsFitTheirContents_data();
    void columnsFitTheirContents();

private:
    void runHandler(bool save);
    QString pathOf(const QString &name) const { return m_dir.filePath(name); }
    void writeFile(const QString &name, const QByteArray &bytes) const;

    MainWindow *m_window = nullptr;
    // Shared by every test function, so files written here stay until the whole test case ends.
    QTemporaryDir m_dir;
};

void tst_FileDialogs::initTestCase()
{
    // Qt's dialog keeps its own view settings; tests keep them away from the user's, and
    // start without those an earlier run left.
    QStandardPaths::setTestModeEnabled(true);
    // Runs after test mode is enabled, so writableLocation names the test folder and the file
    // removed is the test one.
    QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                  + QStringLiteral("/QtProject.conf"));
    QVERIFY(m_dir.isValid());
}

void tst_FileDialogs::init()
{
    m_window = showMainWindow();
}

void tst_FileDialogs::cleanup()
{
    delete m_window;
    // Reset so that no later code finds a deleted window.
    m_window = nullptr;
}

void tst_FileDialogs::runHandler(bool save)
{
    // The action shows its dialog modally; the FileDialogAnswer made before the call answers it,
    // and the call returns once the dialog is closed.
    if (save)
        m_window->controls().saveAsAction->trigger();
    else
        m_window->controls().openAction->trigger();
}

void tst_FileDialogs::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile file(pathOf(name));
    // A failing QVERIFY here returns only from this helper; the caller goes on with the failure
    // recorded.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void tst_FileDialogs::settings_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QFileDialog::Options>("options");
    // Only the save dialog also turns off the overwrite question.
    QTest::newRow("open") << false << QFileDialog::Options(QFileDialog::DontUseNativeDialog);
    QTest::newRow("save") << true
                          << (QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
}

void tst_FileDialogs::settings()
{
    QFETCH(bool, save);
    QFETCH(QFileDialog::Options, options);
    const QFileDialog::AcceptMode mode = save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen;
    // What Qt's dialog shows when given nothing of its own: its title, its starting folder.
    QFileDialog plain;
    plain.setOption(QFileDialog::DontUseNativeDialog);
    plain.setAcceptMode(mode);

    ErrorBoxRecorder errors;
    // Text that a cancelled dialog must leave untouched.
    m_window->compositionBox().replaceWholeIfChanged(QStringLiteral("kept"));
    FileDialogAnswer answer(FileDialogAnswer::Cancel);
    runHandler(save);

    const SeenFileDialog &seen = answer.seen();
    QVERIFY(seen.shown);
    QCOMPARE(seen.acceptMode, mode);
    QCOMPARE(seen.options, options);
    QCOMPARE(seen.fileMode, QFileDialog::AnyFile);
    QCOMPARE(seen.nameFilters, QStringList{QStringLiteral("テキストファイル(*.txt)")});
    QCOMPARE(seen.listedPatterns, QStringList{QStringLiteral("*.txt")});
    QVERIFY(seen.hidesOtherFiles);
    QCOMPARE(seen.defaultSuffix, QStringLiteral("txt"));
    QCOMPARE(seen.title, plain.windowTitle());
    QCOMPARE(seen.directory, plain.directory().absolutePath());
    QCOMPARE(seen.field, QString());
    QCOMPARE(seen.modality, Qt::ApplicationModal);
    // The always-on-top windows make way for it: it needs no such place itself.
    QVERIFY(!seen.onTop);
    // Centred across the screen, its top at a third of the height left over.
    const QRect &screen = seen.screen;
    // On a 1920 by 1080 screen at 0, 0, a frame of 800 by 600 has its left at 560 and its top at
    // 160.
    QCOMPARE(seen.frame.left(), screen.left() + (screen.width() - seen.frame.width()) / 2);
    QCOMPARE(seen.frame.top(), screen.top() + (screen.height() - seen.frame.height()) / 3);

    QVERIFY(errors.texts.isEmpty());
    QCOMPARE(m_window->compositionBox().text(), QStringLiteral("kept"));
    // Nothing modal remains once the dialog has been cancelled.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void tst_FileDialogs::keptNamesStartTheNextShowing()
{
    ErrorBoxRecorder errors;
    const QString saved = pathOf(QStringLiteral("saved.txt"));
    const QString opened = pathOf(QStringLiteral("opened.txt"));
    writeFile(QStringLiteral("opened.txt"), "from the file");
    m_window->compositionBox().replaceWholeIfChanged(QStringLiteral("first"));

    {
        // The first showing starts with an empty name field.
        FileDialogAnswer answer(FileDialogAnswer::Confirm, saved);
        m_window->controls().saveAsAction->trigger();
        QCOMPARE(answer.seen().field, QString());
    }
    // The confirmed name is kept by the save dialog.
    QCOMPARE(m_window->fileCommands().saveDialog().fileName(), saved);

    {
        // The open dialog keeps a name of its own.
        FileDialogAnswer answer(FileDialogAnswer::Confirm, opened);
        m_window->controls().openAction->trigger();
        QCOMPARE(answer.seen().field, QString());
    }
    QCOMPARE(m_window->fileCommands().openDialog().fileName(), opened);
    // Confirming the open dialog loads the file into the box.
    QCOMPARE(m_window->compositionBox().text(), QStringLiteral("from the file"));

    {
        FileDialogAnswer answer(FileDialogAnswer::Cancel);
        m_window->controls().saveAsAction->trigger();
        // A later showing starts from the kept name and its folder.
        QCOMPARE(answer.seen().field, QStringLiteral("saved.txt"));
        QCOMPARE(answer.seen().directory, m_dir.path());
    }
    // A cancel leaves the kept name unchanged.
    QCOMPARE(m_window->fileCommands().saveDialog().fileName(), saved);

    {
        // Confirmed as it shows, after the cancel: the same file is written again.
        FileDialogAnswer answer(FileDialogAnswer::Confirm);
        m_window->controls().saveAsAction->trigger();
        QCOMPARE(answer.seen().field, QStringLiteral("saved.txt"));
    }
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The save wrote the box's current text, which came from the opened file.
    QCOMPARE(file.readAll(), QByteArray("from the file"));

    {
        FileDialogAnswer answer(FileDialogAnswer::Cancel);
        m_window->controls().openAction->trigger();
        QCOMPARE(answer.seen().field, QStringLiteral("opened.txt"));
    }
    QCOMPARE(m_window->fileCommands().openDialog().fileName(), opened);
    // Each dialog keeps only its own name.
    QCOMPARE(m_window->fileCommands().saveDialog().fileName(), saved);
    QVERIFY(errors.texts.isEmpty());
}

void tst_FileDialogs::defaultSuffix_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    for (const bool save : {false, true}) {
        const char *kind = save ? "save: " : "open: ";
        // Three names for each of the two modes, six rows in all; only a name without an extension
        // gains ".txt".
        QTest::addRow("%sno extension", kind) << save << "note"
                                              << "note.txt";
        QTest::addRow("%s.txt", kind) << save << "note.txt"
                                      << "note.txt";
        QTest::addRow("%sother extension", kind) << save << "note.v2"
                                                 << "note.v2";
    }
}

void tst_FileDialogs::defaultSuffix()
{
    QFETCH(bool, save);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    ErrorBoxRecorder errors;
    QTemporaryDir dir;
    const QString chosenPath = dir.filePath(chosen);
    // The open dialog needs a file at the completed name, and its contents show which file was
    // read.
    if (!save) {
        QFile file(chosenPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("in " + chosen.toUtf8());
    }
    m_window->compositionBox().replaceWholeIfChanged(QStringLiteral("typed"));

    // The dialog is given the typed name, without any suffix added.
    FileDialogAnswer answer(FileDialogAnswer::Confirm, dir.filePath(typed));
    runHandler(save);

    QVERIFY(answer.seen().shown);
    QVERIFY(!answer.seen().refused);
    // The dialog's kept name is the completed path.
    QCOMPARE((save ? m_window->fileCommands().saveDialog() : m_window->fileCommands().openDialog())
                 .fileName(),
             chosenPath);
    QVERIFY(errors.texts.isEmpty());
    if (save)
        QVERIFY(QFile::exists(chosenPath));
    else
        QCOMPARE(m_window->compositionBox().text(), "in " + chosen);
}

void tst_FileDialogs::columnsFitTheirContents_data()
{
    QTest::addColumn<bool>("save");
    QTest::newRow("open") << false;
    QTest::newRow("save") << true;
}

void tst_FileDialogs::columnsFitTheirContents()
{
    QFETCH(bool, save);
    ErrorBoxRecorder errors;
    QTemporaryDir folder;
    // Three files, so the list has names of several widths to fit.
    for (const char *name : {"今日の挨拶.txt", "chat-2026-01-15.txt", "定型文のメモ.txt"}) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("(^_^)\r\n");
    }
    {
        // A name confirmed once: the next showing starts in its folder.
        FileDialogAnswer answer(FileDialogAnswer::Confirm,
                                folder.filePath(QStringLiteral("chat-2026-01-15.txt")));
        runHandler(save);
    }
    QStringList cut;
    bool listed = false;
    // With zero delay, this runs once the modal dialog's event loop handles events, while the
    // dialog is on screen.
    QTimer::singleShot(0, m_window, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // QTreeView hides the size hint of a column that every view offers.
        QAbstractItemView *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        const QHeaderView *header = view ? static_cast<QTreeView *>(view)->header() : nullptr;
        const auto cutColumns = [&] {
            QStringList columns;
            for (int column = 0; column < header->count(); ++column) {
                // A column is cut when it is narrower than both its text and its header need: with
                // hints of 140 and 90 it needs 140, so a section of 120 is cut.
                const int needed
                    = qMax(view->sizeHintForColumn(column), header->sectionSizeHint(column));
                if (header->sectionSize(column) < needed)
                    columns.append(view->model()->headerData(column, Qt::Horizontal).toString());
            }
            return columns;
        };
        // Qt's file list at times shows only some of the files: the columns fit those shown.
        listed = view
            && QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; });
        // The widths follow the files as they come in.
        if (listed && !QTest::qWaitFor([&] { return cutColumns().isEmpty(); }, 2000))
            cut = cutColumns();
        // Rejecting ends the modal loop, so the runHandler call below returns.
        dialog->reject();
    });
    runHandler(save);
    QVERIFY(listed);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    QVERIFY(errors.texts.isEmpty());
}

QTEST_MAIN(tst_FileDialogs)
#include "tst_filedialogs.moc"
