#include "desktop/session/InstanceNames.h"

#include <QCryptographicHash>
#include <QFileInfo>

namespace InstanceNames {

QString forLists(const QStringList &listPaths)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &path : listPaths) {
        const QString canonical = path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
        hash.addData((canonical.isEmpty() ? path : canonical).toUtf8());
        // A separator that no path holds keeps ("a", "bc") and ("ab", "c") apart.
        hash.addData(QByteArrayView("\0", 1));
    }
    // A bus name's parts may not start with a digit.
    return QLatin1String(kApplicationId) + QStringLiteral(".Lists.h")
        + QString::fromLatin1(hash.result().toHex().left(32));
}

} // namespace InstanceNames
