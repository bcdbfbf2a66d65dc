/*
 * Finds a list file by name across a search path built from the process's current folder and the
 * XDG environment variables. searchOrder() puts the current folder first, then the user's config
 * folder, then morvela/ under each data folder. find() walks that order and returns the first hit
 * that is a regular file. The environment and current folder are read afresh on every call, so
 * nothing is cached between lookups.
 */
#include "core/lists/ListLookup.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <sys/stat.h>

namespace {

const QString kSubfolder = QStringLiteral("morvela");

// XDG folders count only as absolute paths; others are ignored.
bool isUsable(const QString &path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path);
}

bool isRegularFile(const QString &path)
{
    struct stat info;
    // stat follows links, so a link to a regular file passes; a broken link or a missing file
    // makes stat fail.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

QStringList dataFolders()
{
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    // An unset or empty variable falls back to the default pair; with "/opt/x::rel", the empty
    // part is skipped, "rel" is relative and dropped, and only "/opt/x/morvela" remains.
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList folders;
    for (const QString &dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (isUsable(dir))
            folders.append(QDir::cleanPath(dir + QLatin1Char('/') + kSubfolder));
    }
    return folders;
}

} // namespace

namespace ListLookup {

QString configFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME, not joined to it.
    if (!isUsable(base)) {
        const QString home = qEnvironmentVariable("HOME");
        if (!isUsable(home))
            return {};
        base = home + QStringLiteral("/.config");
    }
    return QDir::cleanPath(base + QLatin1Char('/') + kSubfolder);
}

QList<Folder> searchOrder()
{
    QList<Folder> folders;
    // A current folder that no longer exists has no path.
    const QString current = QDir::currentPath();
    if (isUsable(current))
        folders.append({current, Place::CurrentFolder});
    const QString config = configFolder();
    if (!config.isEmpty())
        folders.append({config, Place::ConfigFolder});
    for (const QString &data : dataFolders())
        folders.append({data, Place::DataFolder});
    return folders;
}

std::optional<Found> find(const QString &name)
{
    for (const Folder &folder : searchOrder()) {
        const QString path = folder.path + QLatin1Char('/') + name;
        if (isRegularFile(path))
            return Found{path, folder.place};
    }
    return std::nullopt;
}

} // namespace ListLookup
