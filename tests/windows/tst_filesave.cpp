/*
 * Drives Save As through FileBench and checks the bytes that reach disk, the encoding chosen, file
 * modes, links, and the cannot-create and write-error boxes. Each slot gets a fresh FileBench from
 * init, sets a composition or opens a file, saves, and reads the file back with contentsOf.
 * failedSaveLeavesTheOldFile needs a write that fails partway, so main doubles as a child process:
 * given kSaveWithinLimit and a path, it runs saveWithinSizeLimit instead of the tests, under a
 * file size limit, and prints its error boxes for the parent to read.
 */
#include "FileBench.h"
#include "core/composition/CompositionFile.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

using namespace TestSupport;

namespace {

// The option that makes main run saveWithinSizeLimit; the parent passes this same string when it
// starts the child.
const char kSaveWithinLimit[] = "--save-within-size-limit";
// The child's file size limit in bytes; the 100 000-character composition it saves is far longer,
// so the write fails partway.
constexpr rlim_t kSizeLimit = 4096;

} // namespace

class tst_FileSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveWritesTheCompositionsBytes_data();
    void saveWritesTheCompositionsBytes();
    void openedFileIsSavedInItsEncoding_data();
    void openedFileIsSavedInItsEncoding();
    void saveReplacesALongerFileWhole();
    void saveWritesThroughALink();
    void saveErrors_data();
    void saveErrors();
    void failedSaveLeavesTheOldFile();
    void folderWithoutRoomForNewFiles_data();
    void folderWithoutRoomForNewFiles();
    void folderIsNotReplaced();

private:
    std::unique_ptr<FileBench> m_bench;
};

void tst_FileSave::initTestCase()
{
    // Qt's dialog keeps its own view settings; tests keep them away from the user's.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_FileSave::init()
{
    m_bench = std::make_unique<FileBench>();
    QVERIFY(m_bench->isValid());
}

void tst_FileSave::cleanup()
{
    m_bench.reset();
}

void tst_FileSave::saveWritesTheCompositionsBytes_data()
{
    QTest::addColumn<QString>("composition");
    QTest::addColumn<QByteArray>("bytes");
    // Text that code page 932 can hold is saved in it; text with any character outside it is saved
    // whole as UTF-8, with no mark in front.
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("two lines, no final break") << "ab\r\ncd" << QByteArray("ab\r\ncd");
    QTest::newRow("final break kept") << "ab\r\n" << QByteArray("ab\r\n");
    QTest::newRow("code page 932")
        << "日本語ｶﾅ①～" << QByteArray("\x93\xfa\x96\x7b\x8c\xea\xb6\xc5\x87\x40\x81\x60");
    QTest::newRow("outside code page 932: UTF-8")
        << "한글 €😀" << QByteArray("\xed\x95\x9c\xea\xb8\x80 \xe2\x82\xac\xf0\x9f\x98\x80");
}

void tst_FileSave::saveWritesTheCompositionsBytes()
{
    QFETCH(QString, composition);
    QFETCH(QByteArray, bytes);
    ErrorBoxRecorder errors;
    setUndoText(m_bench->mainWindow().composition(), QStringLiteral("undo"));
    m_bench->setComposition(composition);
    setClipboardText(QStringLiteral("clip"));

    m_bench->save(m_bench->pathOf(QStringLiteral("out.txt")));

    QVERIFY(errors.texts.isEmpty());
    QCOMPARE(contentsOf(m_bench->pathOf(QStringLiteral("out.txt"))), bytes);
    QCOMPARE(m_bench->composition(), composition);
    // A successful save resets the change count to 0 and leaves the undo text and the clipboard as
    // they were.
    QCOMPARE(m_bench->changes(), 0);
    QCOMPARE(m_bench->mainWindow().composition().undoText(), QStringLiteral("undo"));
    QCOMPARE(clipboardText(), QStringLiteral("clip"));
}

void tst_FileSave::openedFileIsSavedInItsEncoding_data()
{
    QTest::addColumn<QByteArray>("opened");
    QTest::addColumn<QByteArray>("saved");
    const QByteArray mark("\xef\xbb\xbf");
    // Every character of these has a code in code page 932.
    const QByteArray utf8("\xe6\x97\xa5\xe6\x9c\xac\r\n(^_^)");
    const QByteArray cp932("\x93\xfa\x96\x7b\r\n(^_^)");
    // The saved bytes equal the opened bytes except for line ends: the composition holds CR LF, so
    // an LF file comes back with CR LF.
    QTest::newRow("UTF-8") << utf8 << utf8;
    QTest::newRow("UTF-8 with a mark") << mark + utf8 << mark + utf8;
    QTest::newRow("code page 932") << cp932 << cp932;
    QTest::newRow("ASCII") << QByteArray("ab\r\ncd") << QByteArray("ab\r\ncd");
    QTest::newRow("UTF-8, line ends as the composition holds them")
        << QByteArray("\xe6\x97\xa5\n\xe6\x9c\xac") << QByteArray("\xe6\x97\xa5\r\n\xe6\x9c\xac");
    // A file that holds only the mark opens as empty text and still gets its mark back on save.
    QTest::newRow("a mark alone") << mark << mark;
}

// Open, then Save As without a change: the bytes that were opened, in another file too.
void tst_FileSave::openedFileIsSavedInItsEncoding()
{
    QFETCH(QByteArray, opened);
    QFETCH(QByteArray, saved);
    ErrorBoxRecorder errors;
    const QString in = m_bench->pathOf(QStringLiteral("in.txt"));
    const QString out = m_bench->pathOf(QStringLiteral("out.txt"));
    QVERIFY(writeFile(in, opened));

    m_bench->open(in);
    // Both saves must give the same bytes, whether to a new file or over the file that was opened.
    m_bench->save(out);
    m_bench->save(in);

    QVERIFY(errors.texts.isEmpty());
    QCOMPARE(contentsOf(out), saved);
    QCOMPARE(contentsOf(in), saved);

    // A character that code page 932 lacks: UTF-8, with the mark where the file had one.
    const QString edited = m_bench->composition() + QStringLiteral("한");
    m_bench->setComposition(edited);
    m_bench->save(out);
    const QByteArray mark("\xef\xbb\xbf");
    // The mark is kept only where the opened file had one; the code page 932 row, for example,
    // becomes plain UTF-8 of the whole edited text.
    QCOMPARE(contentsOf(out), (saved.startsWith(mark) ? mark : QByteArray()) + edited.toUtf8());
}

void tst_FileSave::saveReplacesALongerFileWhole()
{
    ErrorBoxRecorder errors;
    const QString path = m_bench->pathOf(QStringLiteral("old.txt"));
    QVERIFY(writeFile(path, QByteArray(1000, 'o')));
    // Mode 0640 is set before the save, and afterwards the mode must be unchanged and the folder
    // must hold only old.txt.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    m_bench->setComposition(QStringLiteral("ab"));

    m_bench->save(path);

    QVERIFY(errors.texts.isEmpty());
    // Only "ab": the 1000-byte old file is cut down, not merely written over at its start.
    QCOMPARE(contentsOf(path), QByteArray("ab"));
    QCOMPARE(modeOf(path) & 07777, 0640);
    QCOMPARE(m_bench->files(), QStringList{QStringLiteral("old.txt")});
}

void tst_FileSave::saveWritesThroughALink()
{
    ErrorBoxRecorder errors;
    const QString target = m_bench->pathOf(QStringLiteral("target.txt"));
    const QString link = m_bench->pathOf(QStringLiteral("link.txt"));
    QVERIFY(writeFile(target, "old"));
    QVERIFY(QFile::link(target, link));
    m_bench->setComposition(QStringLiteral("new"));

    m_bench->save(link);

    QVERIFY(errors.texts.isEmpty());
    // The link is still a link and the target holds the new text, so the save followed the link
    // instead of replacing it.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(contentsOf(target), QByteArray("new"));
}

void tst_FileSave::saveErrors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fifo");
    // fifo tells saveErrors to create a FIFO at the path first; the missing/out.txt row names a
    // folder that does not exist.
    QTest::newRow("missing folder") << "missing/out.txt" << false;
    QTest::newRow("FIFO") << "pipe.txt" << true;
}

void tst_FileSave::saveErrors()
{
    QFETCH(QString, name);
    QFETCH(bool, fifo);
    const QString path = m_bench->pathOf(name);
    if (fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    ErrorBoxRecorder errors;
    m_bench->setComposition(QStringLiteral("text"));

    m_bench->save(path);

    // One cannot-create box; a FIFO is still a FIFO afterwards, and a path in a missing folder
    // still does not exist.
    QCOMPARE(errors.texts, QStringList{cannotCreate(path)});
    QCOMPARE(m_bench->composition(), QStringLiteral("text"));
    if (fifo)
        QVERIFY(S_ISFIFO(modeOf(path)));
    else
        QVERIFY(!QFileInfo::exists(path));
}

void tst_FileSave::failedSaveLeavesTheOldFile()
{
    // The disk fills mid-write: a child process saves under a file size limit.
    const QString path = m_bench->pathOf(QStringLiteral("old.txt"));
    const QByteArray old("the old text\r\nstays");
    QVERIFY(writeFile(path, old));

    QProcess child;
    // Runs this same binary as the child, with the option and the path; see main.
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(kSaveWithinLimit), path});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    const QString shown = QString::fromUtf8(child.readAllStandardOutput());
    // The child prints each box on its own line, so exactly one line, the write-error text, must
    // come back.
    QCOMPARE(shown.split(QLatin1Char('\n'), Qt::SkipEmptyParts), QStringList{kWriteError});
    // The old text is intact and no other file is left in the folder.
    QCOMPARE(contentsOf(path), old);
    QCOMPARE(m_bench->files(), QStringList{QStringLiteral("old.txt")});
}

void tst_FileSave::folderWithoutRoomForNewFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("saved");
    // mode is given to note.txt, name is the file saved to, and saved says whether the save
    // succeeds in a folder where no file can be made.
    QTest::newRow("writable file: written in place") << "note.txt" << 0666 << true;
    QTest::newRow("read-only file") << "note.txt" << 0444 << false;
    QTest::newRow("new file") << "new.txt" << 0666 << false;
}

void tst_FileSave::folderWithoutRoomForNewFiles()
{
    QFETCH(QString, name);
    QFETCH(int, mode);
    QFETCH(bool, saved);
    // A folder in which nobody but root may make a file, holding a file of some mode.
    const QString folder = m_bench->pathOf(QStringLiteral("closed"));
    QVERIFY(QDir().mkpath(folder));
    const QByteArray old("the old text, longer than the new one");
    QVERIFY(writeFile(folder + QStringLiteral("/note.txt"), old));
    QCOMPARE(
        ::chmod(QFile::encodeName(folder + QStringLiteral("/note.txt")).constData(), mode_t(mode)),
        0);
    // The parent is made 0755 so the folder can be reached; the folder itself becomes 0555, so
    // nobody but root can create files in it.
    QCOMPARE(::chmod(QFile::encodeName(QFileInfo(folder).path()).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    // Restores 0755 on the folder when the scope ends, including when a failed check returns
    // early.
    const auto reopen = qScopeGuard([&] { ::chmod(QFile::encodeName(folder).constData(), 0755); });
    const QString path = folder + QLatin1Char('/') + name;
    m_bench->setComposition(QStringLiteral("ab\r\ncd"));
    ErrorBoxRecorder errors;

    {
        // The save runs while an OrdinaryUser is in scope, so the 0555 folder's rule that only
        // root may make a file applies to it.
        const OrdinaryUser user;
        m_bench->save(path);
    }

    QCOMPARE(errors.texts, saved ? QStringList() : QStringList{cannotCreate(path)});
    const QString existing = folder + QStringLiteral("/note.txt");
    // Only a writable note.txt is written, in place, with its mode unchanged; a read-only file or
    // a new name gets cannot-create and keeps the old text.
    QCOMPARE(contentsOf(existing), saved ? QByteArray("ab\r\ncd") : old);
    QCOMPARE(modeOf(existing) & 07777, mode);
    // No new file appears in the folder in any row.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("note.txt")});
    QCOMPARE(m_bench->composition(), QStringLiteral("ab\r\ncd"));
}

void tst_FileSave::folderIsNotReplaced()
{
    // The dialog steps into a folder rather than return it; the file logic refuses one too.
    const QString folder = m_bench->pathOf(QStringLiteral("folder.txt"));
    QVERIFY(QDir().mkdir(folder));
    // Calls CompositionFile::write directly with the folder as its path; the box must say
    // cannot-create, and the folder must still be a folder.
    QCOMPARE(boxTextOf([&] { CompositionFile::write(folder, u"text"); }), cannotCreate(folder));
    QVERIFY(QFileInfo(folder).isDir());
}

namespace {

// The child of failedSaveLeavesTheOldFile: saves through the handler with the file size
// limited, as on a disk that fills, and prints what the error box showed.
int saveWithinSizeLimit(int argc, char *argv[])
{
    // Soft and hard limits are both kSizeLimit; if the limit cannot be set, the child returns 2,
    // so the parent's exit code check fails.
    const rlimit limit{kSizeLimit, kSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    // While SIGXFSZ is left at its default, writing past the limit would kill the process;
    // ignoring the signal makes the write return an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    const QString path = QString::fromLocal8Bit(argv[2]);
    std::unique_ptr<MainWindow> window(showMainWindow());
    // 100 000 units of 'x', far more than kSizeLimit bytes, so the write must fail.
    window->compositionBox().replaceWholeIfChanged(QString(100'000, QLatin1Char('x')));
    ErrorBoxRecorder errors;
    {
        // The answer confirms the Save As dialog with path; if the dialog was never shown, the
        // child returns 3.
        FileDialogAnswer answer(FileDialogAnswer::Confirm, path);
        window->controls().saveAsAction->trigger();
        if (!answer.seen().shown)
            return 3;
    }
    // One line per recorded box text, matching how the parent splits stdout.
    for (const QString &text : std::as_const(errors.texts))
        std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Exactly three arguments with the option first select the child run; any other command line
    // runs the tests.
    if (argc == 3 && qstrcmp(argv[1], kSaveWithinLimit) == 0)
        return saveWithinSizeLimit(argc, argv);
    QApplication app(argc, argv);
    tst_FileSave test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filesave.moc"
