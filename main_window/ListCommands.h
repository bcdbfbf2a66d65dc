#pragma once

#include "widgets/lists/ListSource.h"

#include <QKeyCombination>
#include <QObject>

class Composition;
class QWidget;

namespace Ui {
class MainWindow;
}

// The kaomoji and phrase lists: an entry picked is inserted, each list follows its file, and
// the settings menu opens a list's file for editing.
class ListCommands final : public QObject
{
public:
    // Reaches the kaomoji list, which is no tab stop; no text field, input method or desktop
    // uses it.
    static constexpr QKeyCombination kOpenKaomojiListKey{Qt::Key_F2};

    ListCommands(Ui::MainWindow &controls, Composition &composition, QWidget *window);

    // Reads both lists; a bad file is reported and costs the other list nothing.
    void loadLists();
    void insertKaomoji();
    void insertPhrase();
    void editPhraseList();
    void editKaomojiList();
    // Focus in the kaomoji list and its entries dropped down, where Enter picks one.
    void openKaomojiList();

    const ListSource &phraseSource() const { return m_phraseSource; }
    const ListSource &kaomojiSource() const { return m_kaomojiSource; }

private:
    Ui::MainWindow &m_controls;
    Composition &m_composition;
    ListSource m_phraseSource;
    ListSource m_kaomojiSource;
};
