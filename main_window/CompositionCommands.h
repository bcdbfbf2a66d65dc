#pragma once

#include <QObject>

class Composition;
class QKeyEvent;

namespace Ui {
class MainWindow;
}

// What the user does to the composition as a whole: the text line inserted, the whole
// copied, cleared, the last insertion undone.
class CompositionCommands final : public QObject
{
public:
    CompositionCommands(Ui::MainWindow &controls, Composition &composition);

    // Insert text: the snapshot, then the text line at the caret.
    void insertTextLine();
    // Enter in the text line puts its text at the caret, empties it and publishes.
    void textLineKeyDown(QKeyEvent *key);
    void copyComposition();
    void clearComposition();
    // The Undo button and menu: the composition before the last Insert text or symbol.
    void restoreSnapshot();

private:
    Ui::MainWindow &m_controls;
    Composition &m_composition;
};
