/*
 * Checks list lookup and edit preparation against real folders inside a temporary directory.
 * Before each test row, init saves the working directory and HOME, XDG_CONFIG_HOME and
 * XDG_DATA_DIRS, makes a fresh temporary folder and moves into its "current" subfolder; cleanup
 * puts them all back. setFolders points the config and data variables at subfolders of the
 * temporary folder. place() fills folders with entries of the list's name, so ListLookup::find and
 * ListEditing::prepareFileToEdit can be judged by the path they pick and the bytes it holds.
 */
#include "TestSupport.h"
#include "core/errors/AppError.h"
#include "core/lists/ListEditing.h"
#include "core/lists/ListLookup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace TestSupport;

namespace {

// Every fixture entry takes this one name, so the chosen folder can be read straight from the
// returned path.
const QString kName = QStringLiteral("kao1.txt");

// True only when the file opens and every byte is written; a short write counts as failure, so a
// QVERIFY around it stops on a partial fixture.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Gives "(none)" when the file cannot be opened; that never equals a path's bytes or the empty
// array, so a missing file fails the comparison.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// Puts what is named into folder under the list's name: a file, a folder, a FIFO, a link
// to a file elsewhere, a dangling link, or a file nobody may read.
bool place(const QString &folder, const QString &what)
{
    const QString path = folder + QLatin1Char('/') + kName;
    // The encoded form of the path, for the POSIX calls below.
    const QByteArray name = QFile::encodeName(path);
    if (!QDir().mkpath(folder))
        return false;
    if (what == "file")
        return writeFile(path, folder.toUtf8());
    if (what == "folder")
        return QDir().mkdir(path);
    if (what == "fifo")
        return ::mkfifo(name.constData(), 0644) == 0;
    if (what == "link")
        return writeFile(path + ".target", folder.toUtf8())
            && ::symlink(QFile::encodeName(path + ".target").constData(), name.constData()) == 0;
    if (what == "dangling")
        return ::symlink("/nonexistent/kao1.txt", name.constData()) == 0;
    if (what == "unreadable")
        return writeFile(path, folder.toUtf8()) && ::chmod(name.constData(), 0) == 0;
    // An unknown kind fails, so QVERIFY2 in the caller reports the holder text.
    return false;
}

} // namespace

// QTest calls init before and cleanup after each test function, once per data row, so no row sees
// another's folders or variables.
class tst_ListLookup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void searchOrder_data();
    void searchOrder();
    void firstRegularFileIsFound_data();
    void firstRegularFileIsFound();
    void eachListIsLookedUpOnItsOwn();
    void prepareFileToEdit_data();
    void prepareFileToEdit();
    void prepareFileToEditFailsWhereNoFileCanBeMade_data();
    void prepareFileToEditFailsWhereNoFileCanBeMade();

private:
    // Maps a name such as "config" or "data2" to a path in the temporary folder; it need not exist
    // yet.
    QString folder(const QString &which) const { return m_dir->filePath(which); }
    // Where the lookup searches for a list: the current folder, or morvela/ under the
    // config folder or a data folder.
    QString listFolder(const QString &which) const
    {
        // "current" is the working directory, which init sets to folder("current"), so no morvela/
        // is added there.
        return which == "current" ? QDir::currentPath() : folder(which) + "/morvela";
    }
    void setFolders();

    // Owns the temporary folder; resetting it in cleanup removes the folder and all it holds.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Saved by init and restored by cleanup; an unset variable is saved as empty and so restored
    // as empty.
    QString m_previousDirectory;
    QByteArray m_previousHome;
    QByteArray m_previousConfig;
    QByteArray m_previousData;
};

void tst_ListLookup::init()
{
    m_previousDirectory = QDir::currentPath();
    m_previousHome = qgetenv("HOME");
    m_previousConfig = qgetenv("XDG_CONFIG_HOME");
    m_previousData = qgetenv("XDG_DATA_DIRS");
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Anyone may make files here, so that a check as an ordinary user can make its copy.
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0777), 0);
    QVERIFY(QDir().mkpath(folder("current")));
    // From here on, relative paths and the "current" lookup folder lie inside the temporary
    // folder.
    QVERIFY(QDir::setCurrent(folder("current")));
}

void tst_ListLookup::cleanup()
{
    QDir::setCurrent(m_previousDirectory);
    qputenv("HOME", m_previousHome);
    qputenv("XDG_CONFIG_HOME", m_previousConfig);
    qputenv("XDG_DATA_DIRS", m_previousData);
    m_dir.reset();
}

void tst_ListLookup::setFolders()
{
    // Data folders are listed data1 then data2, so their order in the search is fixed.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder("config")));
    qputenv("XDG_DATA_DIRS",
            QFile::encodeName(folder("data1") + QLatin1Char(':') + folder("data2")));
}

void tst_ListLookup::searchOrder_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("config");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QStringList>("expected");
    // A placeholder, replaced in searchOrder by the real working directory, which differs on each
    // run.
    const QString current = QStringLiteral("(current)");
    // With both variables empty, config falls back to HOME/.config and data to /usr/local/share
    // then /usr/share.
    QTest::newRow("defaults") << "/home/user"
                              << ""
                              << ""
                              << QStringList{current, "/home/user/.config/morvela",
                                             "/usr/local/share/morvela", "/usr/share/morvela"};
    // The trailing slash of "/b/" is dropped: the entry gives "/b/morvela", not "/b//morvela".
    QTest::newRow("set") << "/home/user"
                         << "/cfg"
                         << "/a:/b/"
                         << QStringList{current, "/cfg/morvela", "/a/morvela", "/b/morvela"};
    // "cfg" is relative, so config falls back to HOME; from "rel:/a::also/rel", the entries "rel",
    // "" and "also/rel" are all dropped, leaving only /a.
    QTest::newRow("relative paths are ignored")
        << "/home/user"
        << "cfg"
        << "rel:/a::also/rel" << QStringList{current, "/home/user/.config/morvela", "/a/morvela"};
    // With neither HOME nor a config folder set, no config entry appears at all.
    QTest::newRow("no home, no config folder") << ""
                                               << ""
                                               << "/a" << QStringList{current, "/a/morvela"};
}

void tst_ListLookup::searchOrder()
{
    QFETCH(QString, home);
    QFETCH(QString, config);
    QFETCH(QString, data);
    QFETCH(QStringList, expected);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    qputenv("XDG_DATA_DIRS", data.toUtf8());
    // Index 0 is always the "(current)" placeholder.
    expected.replace(0, QDir::currentPath());

    QStringList folders;
    // Only paths are compared here; which Place each folder has is checked in
    // firstRegularFileIsFound.
    for (const ListLookup::Folder &searched : ListLookup::searchOrder())
        folders.append(searched.path);
    QCOMPARE(folders, expected);
}

void tst_ListLookup::firstRegularFileIsFound_data()
{
    // Folder=what for each folder that holds something of the list's name.
    QTest::addColumn<QStringList>("holders");
    QTest::addColumn<QString>("found");
    QTest::newRow("current only") << QStringList{"current=file"} << "current";
    QTest::newRow("current before config")
        << QStringList{"current=file", "config=file", "data1=file"} << "current";
    QTest::newRow("config before data") << QStringList{"config=file", "data1=file"} << "config";
    QTest::newRow("data folders in order") << QStringList{"data1=file", "data2=file"} << "data1";
    QTest::newRow("last data folder") << QStringList{"data2=file"} << "data2";
    QTest::newRow("folder passed over") << QStringList{"current=folder", "config=file"} << "config";
    QTest::newRow("FIFO passed over") << QStringList{"config=fifo", "data1=file"} << "data1";
    QTest::newRow("dangling link passed over")
        << QStringList{"current=dangling", "data2=file"} << "data2";
    // A link that resolves to a regular file is taken, while the dangling link in the row above is
    // passed over.
    QTest::newRow("link to a file counts")
        << QStringList{"current=link", "config=file"} << "current";
    // Being unreadable does not stop the file being found, so it is found ahead of data1.
    QTest::newRow("unreadable file counts")
        << QStringList{"config=unreadable", "data1=file"} << "config";
    // No regular file anywhere, so find must return no value.
    QTest::newRow("nowhere") << QStringList{"current=folder", "data1=fifo"} << "";
}

void tst_ListLookup::firstRegularFileIsFound()
{
    QFETCH(QStringList, holders);
    QFETCH(QString, found);
    // Must come before find, which searches the folders these variables name.
    setFolders();
    for (const QString &holder : holders) {
        // "config=fifo" splits into the folder name and the kind of entry to place.
        const QStringList parts = holder.split(QLatin1Char('='));
        QVERIFY2(place(listFolder(parts[0]), parts[1]), qPrintable(holder));
    }

    const std::optional<ListLookup::Found> result = ListLookup::find(kName);
    // A value is expected exactly when the row names a folder.
    QCOMPARE(result.has_value(), !found.isEmpty());
    if (!result)
        return;
    QCOMPARE(result->path, listFolder(found) + QLatin1Char('/') + kName);
    // data1 and data2 both map to DataFolder; the path comparison above tells them apart.
    const ListLookup::Place expectedPlace = found == "current" ? ListLookup::Place::CurrentFolder
        : found == "config"                                    ? ListLookup::Place::ConfigFolder
                                                               : ListLookup::Place::DataFolder;
    QCOMPARE(result->place, expectedPlace);
}

// One list in the config folder and another only in data2: each name must be looked up on its own,
// with no folder reused from the other.
void tst_ListLookup::eachListIsLookedUpOnItsOwn()
{
    setFolders();
    QVERIFY(place(listFolder("config"), "file"));
    QVERIFY(QDir().mkpath(listFolder("data2")));
    QVERIFY(writeFile(listFolder("data2") + "/morvela1.txt", "phrase\r\n"));

    QCOMPARE(ListLookup::find(kName)->path, listFolder("config") + "/kao1.txt");
    QCOMPARE(ListLookup::find(QStringLiteral("morvela1.txt"))->path,
             listFolder("data2") + "/morvela1.txt");
}

// source is where the list exists ("" for nowhere), readOnly gives it mode 0444, copyThere also
// puts one in the config folder, edited and editedHolds name the folder of the returned path and
// of the bytes it should hold, and created is the expected flag.
void tst_ListLookup::prepareFileToEdit_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("copyThere");
    QTest::addColumn<QString>("edited");
    QTest::addColumn<bool>("created");
    QTest::addColumn<QString>("editedHolds");
    QTest::newRow("current folder, in place")
        << "current" << false << false << "current" << false << "current";
    QTest::newRow("config folder, in place")
        << "config" << false << false << "config" << false << "config";
    // A sample in a data folder is copied into the config folder with its bytes intact, and
    // created is set.
    QTest::newRow("sample from a data folder is copied")
        << "data1" << false << false << "config" << true << "data1";
    QTest::newRow("read-only file is copied")
        << "current" << true << false << "config" << true << "current";
    // With no list, an empty file is made in the config folder.
    QTest::newRow("no list anywhere gives an empty file")
        << "" << false << false << "config" << true << "";
    // An existing config copy is returned as is, keeping its own bytes rather than the current
    // folder's.
    QTest::newRow("a file in the config folder is kept")
        << "current" << true << true << "config" << false << "config";
}

void tst_ListLookup::prepareFileToEdit()
{
    QFETCH(QString, source);
    QFETCH(bool, readOnly);
    QFETCH(bool, copyThere);
    QFETCH(QString, edited);
    QFETCH(bool, created);
    QFETCH(QString, editedHolds);
    setFolders();
    const auto pathIn
        = [this](const QString &which) { return listFolder(which) + QLatin1Char('/') + kName; };
    // Each file holds its own path, and "" gives empty bytes, matching a newly made empty file.
    const auto bytesFrom = [&](const QString &which) {
        return which.isEmpty() ? QByteArray() : pathIn(which).toUtf8();
    };
    if (!source.isEmpty()) {
        QVERIFY(QDir().mkpath(listFolder(source)));
        QVERIFY(writeFile(pathIn(source), bytesFrom(source)));
    }
    if (copyThere) {
        QVERIFY(QDir().mkpath(listFolder("config")));
        QVERIFY(writeFile(pathIn("config"), bytesFrom("config")));
    }
    if (!source.isEmpty()) {
        // Files here are root's; the ordinary user below may write the writable ones.
        QCOMPARE(::chmod(QFile::encodeName(pathIn(source)).constData(), readOnly ? 0444 : 0666), 0);
    }
    std::optional<ListLookup::Found> found;
    // Built by hand instead of by find, so this checks editing alone, with a known place.
    if (!source.isEmpty())
        found = ListLookup::Found{pathIn(source),
                                  source == "current"      ? ListLookup::Place::CurrentFolder
                                      : source == "config" ? ListLookup::Place::ConfigFolder
                                                           : ListLookup::Place::DataFolder};

    ListEditing::Editable editable;
    {
        // Root may write any file; the user it acts for may not.
        const OrdinaryUser user;
        editable = ListEditing::prepareFileToEdit(kName, found);
    }

    // Besides the path and flag, the source must keep its bytes: preparing a copy never changes
    // the original.
    QCOMPARE(editable.path, pathIn(edited));
    QCOMPARE(editable.created, created);
    QCOMPARE(contentsOf(editable.path), bytesFrom(editedHolds));
    if (!source.isEmpty())
        QCOMPARE(contentsOf(pathIn(source)), bytesFrom(source));
}

void tst_ListLookup::prepareFileToEditFailsWhereNoFileCanBeMade_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("a folder of the list's name") << "folder";
    // A plain file stands where the config folder goes, so morvela/ cannot be made beneath it.
    QTest::newRow("a file where the config folder goes") << "file";
}

void tst_ListLookup::prepareFileToEditFailsWhereNoFileCanBeMade()
{
    QFETCH(QString, obstacle);
    setFolders();
    if (obstacle == "folder")
        QVERIFY(QDir().mkpath(listFolder("config") + "/" + kName));
    else
        QVERIFY(writeFile(folder("config"), "not a folder"));
    // The path of the copy that cannot be made; the error message must name it.
    const QString copy = listFolder("config") + "/" + kName;

    // Stays empty when no AppError is thrown, so a call that succeeds also fails the comparison.
    QString message;
    try {
        // No list was found, so a new file must be made in the config folder.
        ListEditing::prepareFileToEdit(kName, std::nullopt);
    } catch (const AppError &error) {
        message = error.message();
    }
    QCOMPARE(message, QStringLiteral("ﾌｧｲﾙ %1 を作成できません").arg(copy));
}

QTEST_GUILESS_MAIN(tst_ListLookup)
#include "tst_listlookup.moc"
