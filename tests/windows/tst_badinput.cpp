// Broken and hostile input through the real handlers: each gets its message or its
// documented behaviour, and neither the composition nor an existing file loses anything.
#include "FileBench.h"
#include "core/text/CodePage.h"
#include "widgets/text_boxes/CompositionBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

using namespace TestSupport;

namespace {

// A file name holding HTML tags, an entity, half-width kana and a character outside the BMP, used
// to check that such a name opens and that a message naming it is shown as plain text.
const QString kMarkupName = QStringLiteral("<b>日本語&amp;ｶﾅ<br>😀.txt");

// The text the real error box shows for the next message, read off the box and closed.
class RealErrorBox final
{
public:
    // Every 10 ms, looks at the active modal widget. When it is a message box, records whether its
    // format is plain text, records its text, then accepts it so that the code that opened it can
    // return. The timer runs for the object's whole lifetime, so the object must exist before the
    // action that raises the box.
    RealErrorBox()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                m_plain = box->textFormat() == Qt::PlainText;
                m_text = box->text();
                box->accept();
            }
        });
        m_timer.start();
    }

    // Yields the text only when the box showed it as plain text. A rich-text box, or no box at
    // all, gives nullopt, so a name rendered as markup cannot pass a comparison.
    std::optional<QString> shownText() const { return m_plain ? m_text : std::nullopt; }

private:
    bool m_plain = false;
    std::optional<QString> m_text;
    // Owned by the object, so polling stops when the object goes out of scope.
    QTimer m_timer;
};

} // namespace

class tst_BadInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void badListFiles_data();
    void badListFiles();
    void markupIsShownLiterally();

    void openBadBytes();
    void openNameWithMarkup_data();
    void openNameWithMarkup();

    void saveOverReadOnlyFile();

private:
    void startWithLists(const QByteArray &kaomoji, const QByteArray &phrases);

    // A fresh temporary folder for each test. init makes it the current directory, and
    // startWithLists writes the list files into it before the window is shown.
    std::optional<QTemporaryDir> m_dir;
    QString m_previousDirectory;
    MainWindow *m_window = nullptr;
};

void tst_BadInput::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void tst_BadInput::init()
{
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
    // The old directory is kept so that cleanup can return to it before the temporary one is
    // removed.
    m_previousDirectory = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void tst_BadInput::cleanup()
{
    // Deleting a null pointer does nothing, so tests that never start a window pass through here
    // too.
    delete m_window;
    m_window = nullptr;
    // Leaves the temporary folder before it is removed.
    QDir::setCurrent(m_previousDirectory);
    m_dir.reset();
}

void tst_BadInput::startWithLists(const QByteArray &kaomoji, const QByteArray &phrases)
{
    // A null array means no file is written, unlike an empty array, which writes an empty file.
    if (!kaomoji.isNull())
        QVERIFY(writeFile(m_dir->filePath("kao1.txt"), kaomoji));
    if (!phrases.isNull())
        QVERIFY(writeFile(m_dir->filePath("morvela1.txt"), phrases));
    m_window = showMainWindow();
}

void tst_BadInput::badListFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("invalid code page bytes")
        << QByteArray("\x85\x40(^_^)\r\n\xa0\xfd\xfe\xff\r\n\x82\xa0")
        << QStringList{QStringLiteral("\uFFFD@(^_^)"), QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD"),
                       QStringLiteral("あ")};
    QTest::newRow("lone lead byte at the end")
        << QByteArray("\x82\xa0\r\n\x82")
        << QStringList{QStringLiteral("あ"), QStringLiteral("\uFFFD")};
    // These sizes go well beyond usual lists: a million CR LF pairs give a million empty entries,
    // and a 10,000,000-byte line comes back whole as one entry.
    QTest::newRow("1,000,000 empty lines")
        << QByteArray("\r\n").repeated(1'000'000) << QStringList(1'000'000, QString());
    QTest::newRow("one 10 MB line")
        << QByteArray(10'000'000, 'a').append("\r\n") << QStringList{QString(10'000'000, u'a')};
}

void tst_BadInput::badListFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    ErrorBoxRecorder errors;
    startWithLists(bytes, "phrase\r\n");

    // Bad list bytes are decoded rather than refused, so no error box may appear.
    QVERIFY(errors.texts.isEmpty());
    QCOMPARE(entriesOf(m_window->controls().kaomojiList), entries);
    // The phrase list was written clean and must load even when the other list is broken.
    QCOMPARE(entriesOf(m_window->controls().phraseList), QStringList{"phrase"});
}

void tst_BadInput::markupIsShownLiterally()
{
    const QStringList kaomoji{QStringLiteral("<(^_^)>"), QStringLiteral("<i>(T_T)</i>")};
    const QStringList phrases{QStringLiteral("<b>また後でね</b>&amp;"),
                              QStringLiteral("<img src=x>ｶﾅ")};
    QByteArray kaomojiFile;
    for (const QString &entry : kaomoji)
        kaomojiFile += entry.toUtf8() + "\r\n";
    QByteArray phraseFile;
    // Phrases are written in code page 932 and kaomoji in UTF-8, so markup passes through both
    // decoding paths.
    for (const QString &entry : phrases)
        phraseFile += *CodePage::encodeCp932(entry) + "\r\n";
    ErrorBoxRecorder errors;
    startWithLists(kaomojiFile, phraseFile);
    Ui::MainWindow &ui = m_window->controls();
    QCOMPARE(entriesOf(ui.kaomojiList), kaomoji);
    QCOMPARE(entriesOf(ui.phraseList), phrases);

    for (const QString &phrase : phrases) {
        ui.phraseList->setCurrentIndex(int(phrases.indexOf(phrase)));
        QTest::mouseClick(ui.phraseButton, Qt::LeftButton);
        // The tip is hidden and the mouse moved off the list and back onto it, so the tooltip
        // awaited next is raised afresh for the entry just chosen.
        QToolTip::hideText();
        QTest::mouseMove(ui.compositionCaption, ui.compositionCaption->rect().center());
        QTest::mouseMove(ui.phraseList, ui.phraseList->rect().center());
        QTRY_VERIFY(QToolTip::isVisible());
        // Read as a user reads it.
        QCOMPARE(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(), phrase);
    }
    QToolTip::hideText();
    ui.kaomojiList->setCurrentIndex(1);
    QTest::mouseClick(ui.kaomojiButton, Qt::LeftButton);
    // Each phrase click inserted at the caret, so the composition holds all phrases in order
    // followed by the second kaomoji, all still literal markup.
    QCOMPARE(m_window->compositionBox().text(), phrases.join(QString()) + kaomoji.at(1));
    // The widget text must match the box model, so what is stored and what is displayed agree.
    QCOMPARE(ui.compositionBox->toPlainText(), phrases.join(QString()) + kaomoji.at(1));
    QVERIFY(errors.texts.isEmpty());
}

void tst_BadInput::openBadBytes()
{
    FileBench bench;
    QVERIFY(bench.isValid());
    const QString path = bench.pathOf(QStringLiteral("bad.txt"));
    // Neither UTF-8 nor fully code page 932: undecodable bytes become U+FFFD, the rest stays.
    const QByteArray bytes("ok\x85\x40\xff\r\n\x82\xa0\xfd\n\x82");
    QVERIFY(writeFile(path, bytes));
    bench.setComposition(QStringLiteral("before"));
    ErrorBoxRecorder errors;

    // Opening must replace the composition without raising any error box.
    bench.open(path);

    QVERIFY(errors.texts.isEmpty());
    // Line breaks come back as CR LF, whether the file had CR LF or a lone LF; the lone lead byte
    // at the end becomes one U+FFFD.
    QCOMPARE(bench.composition(), QStringLiteral("ok\uFFFD@\uFFFD\r\nあ\uFFFD\r\n\uFFFD"));
    // Opening leaves the file's bytes unchanged.
    QCOMPARE(contentsOf(path), bytes);
}

void tst_BadInput::openNameWithMarkup_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("there") << true;
    QTest::newRow("missing") << false;
}

void tst_BadInput::openNameWithMarkup()
{
    QFETCH(bool, exists);
    FileBench bench;
    QVERIFY(bench.isValid());
    const QString path = bench.pathOf(kMarkupName);
    if (exists)
        QVERIFY(writeFile(path, "<b>bold?</b>\n"));
    bench.setComposition(QStringLiteral("before"));
    RealErrorBox box;

    bench.open(path);

    if (exists) {
        // An existing file is read with its tags as plain characters and its LF turned into CR LF,
        // and no box is shown.
        QCOMPARE(bench.composition(), QStringLiteral("<b>bold?</b>\r\n"));
        QCOMPARE(box.shownText(), std::nullopt);
    } else {
        QCOMPARE(bench.composition(), QStringLiteral("before"));
        // QTRY waits for the polling timer to catch the box. Its text must equal cannotOpen(path)
        // and be shown as plain text, while the composition keeps its old text.
        QTRY_COMPARE(box.shownText(), cannotOpen(path));
    }
}

void tst_BadInput::saveOverReadOnlyFile()
{
    FileBench bench;
    QVERIFY(bench.isValid());
    // A folder anyone may write in, holding a file nobody but its owner may change.
    const QString folder = bench.pathOf(QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(folder));
    // The parent gets 0755 and the shared folder 0777, so any user can enter the folder and create
    // files in it, while the file below is then made 0444.
    QVERIFY(::chmod(QFile::encodeName(QFileInfo(folder).path()).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
    const QString path = folder + QStringLiteral("/read-only.txt");
    const QByteArray old("kept\r\n");
    QVERIFY(writeFile(path, old));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
    bench.setComposition(QStringLiteral("new text"));
    ErrorBoxRecorder errors;

    {
        // The braces limit the OrdinaryUser object to the save alone, so the checks that follow
        // run without it.
        const OrdinaryUser user;
        bench.save(path);
    }

    // Exactly one cannotCreate message is shown, the old bytes stay, no other file is left in the
    // folder, and the composition is kept for another try.
    QCOMPARE(errors.texts, QStringList{cannotCreate(path)});
    QCOMPARE(contentsOf(path), old);
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"read-only.txt"});
    QCOMPARE(bench.composition(), QStringLiteral("new text"));
}

QTEST_MAIN(tst_BadInput)
#include "tst_badinput.moc"
