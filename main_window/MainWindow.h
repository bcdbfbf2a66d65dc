#pragma once

#include "main_window/Composition.h"
#include "main_window/CompositionCommands.h"
#include "main_window/FileCommands.h"
#include "main_window/HelpCommands.h"
#include "main_window/ListCommands.h"
#include "main_window/MeterDisplay.h"
#include "main_window/PaletteCommands.h"

#include <QMainWindow>

#include <memory>

namespace Ui {
class MainWindow;
}

// The main window: the composition box, the tool bar with the lists and the text line,
// the statistics and the clock. It lays the window out and composes one object per subject
// of its commands, each binding its own controls; start() then loads the lists and starts
// the meter.
class MainWindow final : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Loads the lists and starts the meter, once the program knows that the window is its to
    // show: a bad list file is told at once.
    void start();

    Ui::MainWindow &controls() { return *m_ui; }
    Composition &composition() { return m_composition; }
    CompositionBox &compositionBox() { return m_composition.box(); }

    CompositionCommands &compositionCommands() { return m_compositionCommands; }
    ListCommands &listCommands() { return m_listCommands; }
    MeterDisplay &meterDisplay() { return m_meterDisplay; }
    FileCommands &fileCommands() { return m_fileCommands; }
    PaletteCommands &paletteCommands() { return m_paletteCommands; }
    HelpCommands &helpCommands() { return m_helpCommands; }

    // Another launch of the program asked for this window, with the launcher's start-up id:
    // it comes forward with the focus in the composition box, or behind its open dialog.
    void bringBack(const QByteArray &startupId);

private:
    std::unique_ptr<Ui::MainWindow> m_ui;
    Composition m_composition;
    // In this order: the composition box's Enter filter goes in before the meter's key
    // hook, which then runs first and counts Enter too.
    CompositionCommands m_compositionCommands;
    ListCommands m_listCommands;
    MeterDisplay m_meterDisplay;
    FileCommands m_fileCommands;
    PaletteCommands m_paletteCommands;
    HelpCommands m_helpCommands;
};
