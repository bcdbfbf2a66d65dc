#include "main_window/PaletteCommands.h"

#include "main_window/Composition.h"
#include "palette/PaletteStacking.h"
#include "palette/SymbolPalette.h"
#include "ui_MainWindow.h"
#include "widgets/events/HandlerGuard.h"

#include <QShortcut>

namespace {

// As a window system gives a window the focus: an inactive window comes to the front,
// becomes active and gives the keyboard focus back to the control that had it last; an
// active one is left alone.
void focusWindow(QWidget *window)
{
    if (window->isActiveWindow())
        return;
    window->raise();
    window->activateWindow();
}

} // namespace

PaletteCommands::PaletteCommands(Ui::MainWindow &controls, Composition &composition,
                                 QWidget *window)
    : m_composition(composition)
    , m_window(window)
{
    connectGuarded(controls.paletteButton, &QToolButton::clicked, this,
                   &PaletteCommands::openPalette);
    auto *openPaletteKey = new QShortcut(kOpenPaletteKey, window);
    connectGuarded(openPaletteKey, &QShortcut::activated, this, &PaletteCommands::openPalette);
}

void PaletteCommands::openPalette()
{
    auto *palette = new SymbolPalette;
    PaletteStacking::manage(palette, m_window);
    connectGuarded(palette, &SymbolPalette::symbolChosen, this, &PaletteCommands::insertSymbol);
    palette->show();
    palette->activateWindow();
}

void PaletteCommands::insertSymbol(const QString &symbol)
{
    m_composition.takeSnapshotAndInsert(symbol);
    // The click has made the palette active; typing goes on here, right after the symbol.
    focusWindow(m_window);
}
