#pragma once

#include <QKeyCombination>
#include <QObject>
#include <QString>

class Composition;
class QWidget;

namespace Ui {
class MainWindow;
}

// The symbol palettes: each opened one is a window of its own; a symbol clicked there goes
// into the composition.
class PaletteCommands final : public QObject
{
public:
    // Opens a palette from the keyboard; no text field, input method or desktop uses it.
    static constexpr QKeyCombination kOpenPaletteKey{Qt::Key_F3};

    PaletteCommands(Ui::MainWindow &controls, Composition &composition, QWidget *window);

    void openPalette();
    void insertSymbol(const QString &symbol);

private:
    Composition &m_composition;
    QWidget *m_window;
};
