/*
 * Tests that the kaomoji and phrase lists on a real main window follow their files on disk, and
 * that the settings menu opens those files. init builds a temporary tree with current, config and
 * data folders, makes current the working folder, and points XDG_CONFIG_HOME and XDG_DATA_DIRS
 * into the tree. It also installs an error recorder and routes file URLs to openFile, which
 * records the path instead of launching anything. cleanup undoes each of these in turn. Every test
 * writes its files before start() so that the window reads them when it is created.
 */
#include "TestSupport.h"
#include "core/text/CodePage.h"
#include "main_window/MainWindow.h"
#include "ui_MainWindow.h"
#include "widgets/lists/ListSource.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>

using namespace TestSupport;

namespace {

// In CP932 both entries are plain single bytes.
const QStringList kKaomoji{QStringLiteral("(^_^)"), QStringLiteral("(T_T)")};
// Full-width characters, so the file holds double-byte sequences.
const QStringList kEdited{QStringLiteral("（￣▽￣）"), QStringLiteral("m(_ _)m"),
                          QStringLiteral("(^o^)")};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // QFile's WriteOnly truncates an existing file. True only if every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The lists on a real main window follow their files, and the settings menu opens them.
class tst_ListSource : public QObject
{
    Q_OBJECT

public slots:
    // The desktop's handler for files, as the tests stand in for it.
    void openFile(const QUrl &url) { m_opened.append(url.toLocalFile()); }

private slots:
    void init();
    void cleanup();

    void changedFileIsReadAgain_data();
    void changedFileIsReadAgain();
    void followsTheFileAfterARenameAndSavesInPlace();
    void brokenFileKeepsTheOldEntries();
    void largeFileIsReadWhole();
    void menuOpensTheListFile_data();
    void menuOpensTheListFile();
    void listFollowsTheCopyMadeForEditing();
    void noHandlerNamesTheFile();

private:
    // With an empty name this is the current folder itself, with a trailing slash.
    QString inCurrent(const QString &name) const { return m_dir->filePath("current/" + name); }
    QString configFolder() const { return m_dir->filePath("config/morvela"); }
    QString dataFolder() const { return m_dir->filePath("data/morvela"); }
    void start();
    // Picks the second entry and leaves the text field showing it.
    void selectAnEntry();
    void verifyListReplaced(const QStringList &entries);

    // Created new in each init and removed in cleanup, so no test sees another test's files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDirectory;
    QByteArray m_previousConfig;
    QByteArray m_previousData;
    // Emplaced per test and reset in cleanup, so the presenter it installs lives exactly as long
    // as one test.
    std::optional<ErrorBoxRecorder> m_box;
    QStringList m_opened;
    MainWindow *m_window = nullptr;
    Ui::MainWindow *ui = nullptr;
};

void tst_ListSource::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    for (const QString &folder : {inCurrent(QString()), configFolder(), dataFolder()})
        QVERIFY(QDir().mkpath(folder));
    m_previousDirectory = QDir::currentPath();
    m_previousConfig = qgetenv("XDG_CONFIG_HOME");
    m_previousData = qgetenv("XDG_DATA_DIRS");
    // Set before start(), so the window looks for its lists in this folder.
    QVERIFY(QDir::setCurrent(inCurrent(QString())));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath("config")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_dir->filePath("data")));
    m_box.emplace();
    m_opened.clear();
    // File URLs now call the openFile slot by name, so the slot must stay declared as a slot.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openFile");
    // A known clipboard text shows whether a reload or a command copied anything.
    setClipboardText(QStringLiteral("before"));
}

void tst_ListSource::cleanup()
{
    // The window goes before the environment and the temporary tree it read from.
    delete m_window;
    m_window = nullptr;
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    m_box.reset();
    QDir::setCurrent(m_previousDirectory);
    qputenv("XDG_CONFIG_HOME", m_previousConfig);
    qputenv("XDG_DATA_DIRS", m_previousData);
    m_dir.reset();
}

void tst_ListSource::start()
{
    m_window = showMainWindow();
    ui = &m_window->controls();
}

void tst_ListSource::selectAnEntry()
{
    ui->kaomojiList->setCurrentIndex(1);
    QCOMPARE(ui->kaomojiList->currentText(), kKaomoji.at(1));
    // "keep" lets verifyListReplaced show that a reload leaves the composition alone.
    m_window->compositionBox().replaceWholeIfChanged(QStringLiteral("keep"));
}

void tst_ListSource::verifyListReplaced(const QStringList &entries)
{
    // Waits for the reload; afterwards no entry is current and the text field is empty.
    QTRY_COMPARE(entriesOf(ui->kaomojiList), entries);
    QCOMPARE(ui->kaomojiList->currentIndex(), -1);
    QCOMPARE(ui->kaomojiList->currentText(), QString());
    QCOMPARE(m_window->compositionBox().text(), QStringLiteral("keep"));
    QCOMPARE(clipboardText(), QStringLiteral("before"));
    // An empty box means no change checked here counts as an error, including the deleted file,
    // the FIFO, the folder and the dangling link.
    QVERIFY(m_box->texts.isEmpty());
}

void tst_ListSource::changedFileIsReadAgain_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("written in place") << "write" << kEdited;
    QTest::newRow("new file renamed over it") << "rename" << kEdited;
    QTest::newRow("deleted") << "delete" << QStringList();
    QTest::newRow("replaced by a FIFO") << "fifo" << QStringList();
    QTest::newRow("replaced by a folder") << "folder" << QStringList();
    QTest::newRow("replaced by a dangling link") << "dangling" << QStringList();
}

void tst_ListSource::changedFileIsReadAgain()
{
    QFETCH(QString, change);
    QFETCH(QStringList, entries);
    const QString path = inCurrent("kao1.txt");
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(writeFile(path, cp932File(kKaomoji)));
    start();
    selectAnEntry();

    if (change == "write") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(cp932File(kEdited));
    } else if (change == "rename") {
        QVERIFY(writeFile(path + ".new", cp932File(kEdited)));
        // rename puts a new file at the path, so a list watching only the old file would miss it.
        QCOMPARE(::rename(QFile::encodeName(path + ".new").constData(), name.constData()), 0);
    } else {
        QCOMPARE(::unlink(name.constData()), 0);
        // Opening a FIFO for reading blocks until a writer appears, so the copy click below shows
        // the window did not hang on it.
        if (change == "fifo")
            QCOMPARE(::mkfifo(name.constData(), 0644), 0);
        else if (change == "folder")
            QVERIFY(QDir().mkdir(path));
        else if (change == "dangling")
            QCOMPARE(::symlink("/nonexistent/kao1.txt", name.constData()), 0);
    }

    verifyListReplaced(entries);
    // Still answering: a command runs at once.
    QTest::mouseClick(ui->copyButton, Qt::LeftButton);
    // "keep" on the clipboard shows the copy ran on the composition, not on the cleared entry.
    QCOMPARE(clipboardText(), QStringLiteral("keep"));
}

// An editor that saved once by renaming a new file over the list, and then in place.
void tst_ListSource::followsTheFileAfterARenameAndSavesInPlace()
{
    const QString path = inCurrent("kao1.txt");
    QVERIFY(writeFile(path, cp932File(kKaomoji)));
    start();
    selectAnEntry();
    QVERIFY(writeFile(path + ".new", cp932File(kEdited)));
    QCOMPARE(
        ::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()),
        0);
    verifyListReplaced(kEdited);

    // Two in-place saves after the rename show the watch moved to the new file.
    for (const QStringList &saved :
         {QStringList{QStringLiteral("(o_o)")}, QStringList{"(-_-)", "(>_<)", "(._.)"}}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(file.write(cp932File(saved)) > 0);
        file.close();
        verifyListReplaced(saved);
    }
}

void tst_ListSource::brokenFileKeepsTheOldEntries()
{
    const QString path = inCurrent("kao1.txt");
    QVERIFY(writeFile(path, cp932File(kKaomoji)));
    start();

    // Reading a process's memory at address 0 fails with EIO.
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::link("/proc/self/mem", path));
    // The error text is in the same form boxText gives, with its closing parenthesis and no dot.
    QTRY_COMPARE(m_box->texts, QStringList{QStringLiteral("I/O ｴﾗｰ (30)")});
    // Checked right after the error: the old entries are still there.
    QCOMPARE(entriesOf(ui->kaomojiList), kKaomoji);

    // Mended, the file is read again.
    QVERIFY(QFile::remove(path));
    QVERIFY(writeFile(path, cp932File(kEdited)));
    QTRY_COMPARE(entriesOf(ui->kaomojiList), kEdited);
    // Still one text, so reading the mended file adds no error.
    QCOMPARE(m_box->texts.size(), 1);
}

void tst_ListSource::largeFileIsReadWhole()
{
    const QString path = inCurrent("kao1.txt");
    QVERIFY(writeFile(path, cp932File(kKaomoji)));
    start();

    // 100 MB in a million lines.
    const QByteArray line = QByteArray(98, 'a') + "\r\n";
    // 1,048,576 lines of 100 bytes make 104,857,600 bytes.
    QVERIFY(writeFile(path + ".new", line.repeated(1'048'576)));
    QVERIFY(
        ::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData())
        == 0);
    // Up to 20 seconds for a file of this size.
    QTRY_COMPARE_WITH_TIMEOUT(ui->kaomojiList->count(), 1'048'576, 20'000);
    // The last entry, at index 1,048,575, is its 98 letters without CR LF.
    QCOMPARE(ui->kaomojiList->itemText(1'048'575), QString(98, QLatin1Char('a')));
    QVERIFY(m_box->texts.isEmpty());
}

void tst_ListSource::menuOpensTheListFile_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("copied");
    // copied marks the cases in which the handler gets a new file in the config folder rather than
    // the file where it was found.
    QTest::newRow("phrases in the current folder") << "morvela1.txt"
                                                   << "current" << false;
    QTest::newRow("kaomoji in the config folder") << "kao1.txt"
                                                  << "config" << false;
    QTest::newRow("phrases from a data folder") << "morvela1.txt"
                                                << "data" << true;
    QTest::newRow("kaomoji nowhere") << "kao1.txt"
                                     << "" << true;
}

void tst_ListSource::menuOpensTheListFile()
{
    QFETCH(QString, list);
    QFETCH(QString, where);
    QFETCH(bool, copied);
    const QString folder = where == "current" ? inCurrent(QString())
        : where == "config"                   ? configFolder()
                                              : dataFolder();
    const QByteArray bytes = cp932File(kKaomoji);
    // In the "kaomoji nowhere" row no file is written anywhere.
    if (!where.isEmpty())
        QVERIFY(writeFile(folder + "/" + list, bytes));
    start();

    QAction *item = list == "kao1.txt" ? ui->kaomojiListAction : ui->phraseListAction;
    item->trigger();

    const QString expected = copied ? configFolder() + "/" + list : folder + "/" + list;
    // cleanPath merges the double slash that inCurrent's trailing slash leaves before the name.
    QCOMPARE(m_opened, QStringList{QDir::cleanPath(expected)});
    // contentsOf gives empty bytes for both a missing file and an empty one, so the "nowhere" row
    // passes either way.
    QCOMPARE(contentsOf(expected), where.isEmpty() ? QByteArray() : bytes);
    QVERIFY(m_box->texts.isEmpty());
    QComboBox *shown = list == "kao1.txt" ? ui->kaomojiList : ui->phraseList;
    QCOMPARE(entriesOf(shown), where.isEmpty() ? QStringList() : kKaomoji);
    // The data folder's file stays as it was.
    if (where == "data")
        QCOMPARE(contentsOf(dataFolder() + "/" + list), bytes);
}

void tst_ListSource::listFollowsTheCopyMadeForEditing()
{
    QVERIFY(writeFile(dataFolder() + "/kao1.txt", cp932File(kKaomoji)));
    start();
    ui->kaomojiListAction->trigger();
    const QString copy = configFolder() + "/kao1.txt";
    QCOMPARE(m_opened, QStringList{copy});
    // The list now reads from the copy, not from the data folder's file.
    QCOMPARE(m_window->listCommands().kaomojiSource().source()->path, copy);

    selectAnEntry();
    QVERIFY(writeFile(copy, cp932File(kEdited)));
    verifyListReplaced(kEdited);
    // The sample stays as it was shipped.
    QCOMPARE(contentsOf(dataFolder() + "/kao1.txt"), cp932File(kKaomoji));

    // A second time the copy is opened as it is.
    ui->kaomojiListAction->trigger();
    // The second time no new copy is made, so the edits in the copy survive.
    QCOMPARE(m_opened, (QStringList{copy, copy}));
    QCOMPARE(contentsOf(copy), cp932File(kEdited));
}

void tst_ListSource::noHandlerNamesTheFile()
{
    // With the handler gone, opening falls through to the platform.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QVERIFY(writeFile(inCurrent("morvela1.txt"), cp932File(kKaomoji)));
    start();
    // The offscreen platform has no program for files, as a desktop without one.
    ui->phraseListAction->trigger();
    // The message names the file by its full path.
    QCOMPARE(m_box->texts,
             QStringList{QStringLiteral("ﾌｧｲﾙ %1 を開くﾌﾟﾛｸﾞﾗﾑが見つかりません.")
                             .arg(inCurrent("morvela1.txt"))});
}

QTEST_MAIN(tst_ListSource)
#include "tst_listsource.moc"
