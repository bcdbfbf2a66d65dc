#pragma once

#include "core/text/CodePage.h"
#include "widgets/dialogs/FileDialog.h"

#include <QObject>

class Composition;
class QWidget;

namespace Ui {
class MainWindow;
}

// The file menu: the composition opened from a text file, saved as one, the window closed.
class FileCommands final : public QObject
{
public:
    FileCommands(Ui::MainWindow &controls, Composition &composition, QWidget *window);

    void openFile();
    void saveFileAs();
    void exit();

    FileDialog &openDialog() { return m_openDialog; }
    FileDialog &saveDialog() { return m_saveDialog; }

private:
    Composition &m_composition;
    QWidget *m_window;
    FileDialog m_openDialog;
    FileDialog m_saveDialog;
    // The encoding of the file opened last, which Save As keeps; a new composition's is
    // code page 932.
    CodePage::Detected m_fileEncoding{CodePage::Encoding::Cp932, 0};
};
