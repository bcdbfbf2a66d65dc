#include "desktop/Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QRawFont>
#include <QStringList>
#include <QtEndian>

#include <fontconfig/fontconfig.h>

namespace Fonts {

namespace {

const QStringList &installedFamilies()
{
    // Read once: Qt reads the installed fonts once too.
    static const QStringList installed = QFontDatabase::families();
    return installed;
}

// A font that names a family that is not installed, or more than one family, has Qt ask
// fontconfig for a whole fallback order at its first text in each script; the layouts' own
// names seldom are installed. The first installed family alone leaves that search to a glyph
// the family lacks.
QString firstInstalled(Family family)
{
    for (const QString &name : families(family)) {
        if (installedFamilies().contains(name, Qt::CaseInsensitive))
            return name;
    }
    return {};
}

} // namespace

void readConfiguration()
{
    FcInit();
}

void readInstalled()
{
    installedFamilies();
}

void makeGothicTheDefault()
{
    const QString gothic = firstInstalled(Family::MsPGothic);
    if (gothic.isEmpty())
        return;
    QFont font = QGuiApplication::font();
    font.setFamily(gothic);
    QGuiApplication::setFont(font);
}

QStringList families(Family family)
{
    switch (family) {
    case Family::MsPGothic:
        return {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")};
    case Family::MsMincho:
        return {QStringLiteral("ＭＳ 明朝"), QStringLiteral("MS Mincho"),
                QStringLiteral("IPAMincho"), QStringLiteral("Noto Serif CJK JP")};
    case Family::TimesNewRoman:
        return {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")};
    }
    return {};
}

QFont font(Family family, int pixelSize, bool bold)
{
    QFont font;
    const QString name = firstInstalled(family);
    if (name.isEmpty())
        font.setFamilies(families(family));
    else
        font.setFamily(name);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

Overhang overhang(const QFont &font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    // The font header: units per em at byte 18, the lowest and highest point of all the
    // glyphs at bytes 38 and 42.
    const QByteArray head = raw.fontTable("head");
    if (head.size() < 44)
        return {};
    const int unitsPerEm = qFromBigEndian<quint16>(head.constData() + 18);
    if (unitsPerEm == 0)
        return {};
    const qreal pixelsPerUnit = raw.pixelSize() / unitsPerEm;
    const qreal top = qFromBigEndian<qint16>(head.constData() + 42) * pixelsPerUnit;
    const qreal bottom = -qFromBigEndian<qint16>(head.constData() + 38) * pixelsPerUnit;
    const QFontMetricsF metrics(font);
    return {qMax(0.0, top - metrics.ascent()), qMax(0.0, bottom - metrics.descent())};
}

} // namespace Fonts
