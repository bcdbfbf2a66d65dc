/*
 * Hands addresses and local files to the desktop's URL handler.
 */
#include "desktop/Shell.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace Shell {

void open(const QString &address)
{
    QDesktopServices::openUrl(QUrl(address));
}

bool openFile(const QString &path)
{
    // fromLocalFile builds the file URL from path.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace Shell
