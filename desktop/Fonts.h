#pragma once

#include <QFont>
#include <QStringList>

// The layouts' font names with the fallbacks a Linux desktop has; sizes are em heights in
// pixels.
namespace Fonts {

enum class Family { MsPGothic, MsMincho, TimesNewRoman };

// Start-up reads what the first font would on threads of their own, beside other work.
// fontconfig's configuration files and font caches: callable before the application object.
void readConfiguration();
// The families installed, which font() looks through. Callable once the application
// object is made.
void readInstalled();

// Texts without a font of their own, a message box's or a hint's, take the layouts' Gothic at
// the desktop's size. A text control lays out its empty text in that font as it is made, before
// it has its own: any other family would be one more face read at every start. With no Gothic
// installed, the desktop's font stays.
void makeGothicTheDefault();

// The layout's name of family first, then what a Linux desktop has in its place.
QStringList families(Family family);

// A font of family: the first of its families that is installed, or with none installed, all
// of them.
QFont font(Family family, int pixelSize, bool bold = false);

// How far, in pixels, the glyphs of font may reach above its ascent and below its descent, by
// the font's own box around all its glyphs. A line only as high as Qt's line height for
// the font would cut them: the full-width macron of "（￣▽￣）" stands above the ascent.
struct Overhang
{
    qreal above = 0;
    qreal below = 0;
};
Overhang overhang(const QFont &font);

} // namespace Fonts
