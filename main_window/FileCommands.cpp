#include "main_window/FileCommands.h"

#include "core/composition/CompositionFile.h"
#include "main_window/Composition.h"
#include "ui_MainWindow.h"
#include "widgets/events/HandlerGuard.h"

FileCommands::FileCommands(Ui::MainWindow &controls, Composition &composition, QWidget *window)
    : m_composition(composition)
    , m_window(window)
    , m_openDialog(FileDialog::Kind::Open, window)
    , m_saveDialog(FileDialog::Kind::Save, window)
{
    connectGuarded(controls.openAction, &QAction::triggered, this, &FileCommands::openFile);
    connectGuarded(controls.saveAsAction, &QAction::triggered, this, &FileCommands::saveFileAs);
    connectGuarded(controls.exitAction, &QAction::triggered, this, &FileCommands::exit);
}

void FileCommands::openFile()
{
    if (!m_openDialog.exec())
        return;
    const CompositionFile::Contents file
        = CompositionFile::read(m_openDialog.fileName(), CompositionBox::kCapacity);
    // All of the file is compared, what follows a NUL too, so a file holding a NUL replaces
    // the composition and notifies every time it is opened.
    // Saved again, the text goes out as the file came.
    m_fileEncoding = file.encoding;
    if (file.whole && m_composition.box().holds(*file.whole))
        return;
    m_composition.box().replaceWhole(file.text);
}

void FileCommands::saveFileAs()
{
    if (!m_saveDialog.exec())
        return;
    CompositionFile::write(m_saveDialog.fileName(), m_composition.box().text(), m_fileEncoding);
}

void FileCommands::exit()
{
    m_window->close();
}
