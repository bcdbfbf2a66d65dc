#pragma once

#include <QIcon>

// The pictures of the main window, drawn for it and compiled into the program.
namespace Images {

// The six tool-bar images, in the order the tool buttons refer to them.
QIcon toolImage(int index);
inline constexpr int kToolImageCount = 6;

// The copy button's glyph: the picture while enabled, its grey copy while disabled.
QIcon copyGlyph();

// The arrow of the menu bar's button for the menus that do not fit beside the others.
QIcon moreMenus();

// The application's icon, also the main window's title-bar icon.
QIcon programIcon();

} // namespace Images
