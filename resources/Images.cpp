#include "resources/Images.h"

#include <QImage>
#include <QPixmap>

#include <array>

namespace {

// The art as XPM data in the program: QImage reads it itself, with no image reader, which
// would load every image plugin to ask it about the format.
#include "resources/Clear.xpm"
#include "resources/CopyGlyph.xpm"
#include "resources/InsertText.xpm"
#include "resources/Kaomoji.xpm"
#include "resources/MoreMenus.xpm"
#include "resources/Morvela.xpm"
#include "resources/Phrase.xpm"
#include "resources/Symbols.xpm"
#include "resources/Undo.xpm"

constexpr int kMostScale = 3;

QImage withTransparent(const QImage &image, QRgb transparent)
{
    QImage clear = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < clear.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(clear.scanLine(y));
        for (int x = 0; x < clear.width(); ++x) {
            if (line[x] == transparent)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return clear;
}

// The art's own pixels, one more size for each whole scale a screen may have, each pixel
// enlarged to a square of whole pixels: a scaled screen shows the art sharp, not smoothed.
void addCrisp(QIcon &icon, const QImage &art, QIcon::Mode mode = QIcon::Normal)
{
    for (int scale = 1; scale <= kMostScale; ++scale) {
        icon.addPixmap(QPixmap::fromImage(art.scaled(art.size() * scale, Qt::IgnoreAspectRatio,
                                                     Qt::FastTransformation)),
                       mode);
    }
}

QIcon crisp(const char *const art[])
{
    QIcon icon;
    addCrisp(icon, QImage(art));
    return icon;
}

} // namespace

namespace Images {

QIcon toolImage(int index)
{
    static constexpr std::array<const char *const *, kToolImageCount> arts = {
        Clear, Kaomoji, Undo, Symbols, InsertText, Phrase,
    };
    Q_ASSERT(index >= 0 && index < kToolImageCount);
    return crisp(arts[static_cast<std::size_t>(index)]);
}

QIcon copyGlyph()
{
    const QImage pair(CopyGlyph);
    // The bitmap's bottom-left pixel names its transparent colour.
    const QRgb transparent = pair.pixel(0, pair.height() - 1);
    const int half = pair.width() / 2;
    QIcon icon;
    addCrisp(icon, withTransparent(pair.copy(0, 0, half, pair.height()), transparent));
    addCrisp(icon, withTransparent(pair.copy(half, 0, half, pair.height()), transparent),
             QIcon::Disabled);
    return icon;
}

QIcon moreMenus()
{
    return crisp(MoreMenus);
}

QIcon programIcon()
{
    // Made once: the program and its main window both show it, and every start makes both.
    static const QIcon icon = crisp(Morvela);
    return icon;
}

} // namespace Images
