/*
 * Shared helpers for the file tests. FileBench owns a temporary folder and a shown main window,
 * counts textChanged from the composition box, and runs Open and Save As through their actions
 * with a FileDialogAnswer that types the given path and confirms. Free functions read and write
 * files, read a path's mode with lstat, catch an AppError's box text, and build the error messages
 * the tests expect.
 */
#pragma once

#include "FileDialogAnswer.h"
#include "TestSupport.h"
#include "core/errors/AppError.h"
#include "main_window/MainWindow.h"
#include "ui_MainWindow.h"
#include "widgets/dialogs/ErrorBox.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// What the file tests share: a fresh folder for real files, a main window whose change
// notifications are counted, and Open and Save As run from their menu items with the
// dialogs answered.
class FileBench final
{
public:
    // Members are built in declaration order, so m_window exists before m_changes attaches to its
    // composition box.
    FileBench()
        : m_window(TestSupport::showMainWindow())
        , m_changes(m_window->compositionBox().widget(), &QPlainTextEdit::textChanged)
    {
    }
    ~FileBench() { delete m_window; }
    FileBench(const FileBench &) = delete;
    FileBench &operator=(const FileBench &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString pathOf(const QString &name) const { return m_dir.filePath(name); }
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files); }
    MainWindow &mainWindow() { return *m_window; }
    QString composition() const { return m_window->compositionBox().text(); }
    qsizetype changes() const { return m_changes.count(); }

    void setComposition(const QString &text)
    {
        m_window->compositionBox().replaceWholeIfChanged(text);
        // The spy is cleared after the replacement, so changes() counts only what happens
        // afterwards.
        m_changes.clear();
    }

    void save(const QString &path)
    {
        // The answer is made before the action is triggered so its polling timer is already
        // running when the dialog opens.
        FileDialogAnswer answer(FileDialogAnswer::Confirm, path);
        m_window->controls().saveAsAction->trigger();
        QVERIFY(answer.seen().shown);
        QVERIFY(!answer.seen().refused);
        // Save also requires that no question box came up along the way.
        QVERIFY(!answer.seen().askedQuestion);
    }

    void open(const QString &path)
    {
        FileDialogAnswer answer(FileDialogAnswer::Confirm, path);
        m_window->controls().openAction->trigger();
        QVERIFY(answer.seen().shown);
        QVERIFY(!answer.seen().refused);
    }

private:
    QTemporaryDir m_dir;
    MainWindow *m_window;
    QSignalSpy m_changes;
};

inline QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    // An unreadable file yields the text "<unreadable>", so a comparison fails with a visible
    // reason rather than matching empty contents.
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Succeeds only if the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline int modeOf(const QString &path)
{
    struct stat status;
    // lstat gives a link's own mode, not its target's; -1 means the path could not be examined.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return static_cast<int>(status.st_mode);
}

// What the error box shows for an error raised by call, or nothing.
template<typename Call>
QString boxTextOf(Call call)
{
    // An empty string means the call raised nothing; exceptions other than AppError pass through.
    try {
        call();
    } catch (const AppError &error) {
        return ErrorBox::boxText(error.message());
    }
    return QString();
}

// The messages as the error box shows them.
inline QString cannotOpen(const QString &path)
{
    return QStringLiteral("ﾌｧｲﾙ %1 は開けません.").arg(path);
}

inline QString cannotCreate(const QString &path)
{
    return QStringLiteral("ﾌｧｲﾙ %1 を作成できません.").arg(path);
}

inline const QString kTooLong = QStringLiteral("文字列の大きさが ﾒﾓ の制限を越えました.");
inline const QString kWriteError = QStringLiteral("ｽﾄﾘｰﾑへの書き込みｴﾗｰ.");
