/*
 * Binds the kaomoji and phrase lists, their tool buttons, the edit actions in the settings menu
 * and the F2 shortcut to their handlers. Each handler either inserts the list's current entry into
 * the composition and publishes it, or opens that list's file for editing. Each list has a
 * ListSource built over its combo box.
 */
#include "main_window/ListCommands.h"

#include "core/errors/AppError.h"
#include "desktop/Shell.h"
#include "main_window/Composition.h"
#include "ui_MainWindow.h"
#include "widgets/events/HandlerGuard.h"

#include <QLineEdit>
#include <QShortcut>

namespace {

// The list's change as the user makes it: a pick from the drop-down (or with the arrow
// keys or the wheel), after the text field has taken the entry, and every edit in the
// text field. What the program changes in the list runs nothing.
template<typename Handler>
void connectListChange(QComboBox *list, ListCommands *commands, Handler handler)
{
    connectGuarded(list, &QComboBox::activated, commands, handler);
    connectGuarded(list->lineEdit(), &QLineEdit::textEdited, commands, handler);
}

void openForEditing(ListSource &source)
{
    // The source prepares the file first. If no desktop program takes the path, the AppError
    // thrown here reaches the guarded handler that ran the menu action.
    const QString path = source.prepareFileToEdit();
    if (!Shell::openFile(path))
        throw AppError(QStringLiteral("ﾌｧｲﾙ %1 を開くﾌﾟﾛｸﾞﾗﾑが見つかりません").arg(path));
}

} // namespace

ListCommands::ListCommands(Ui::MainWindow &controls, Composition &composition, QWidget *window)
    : m_controls(controls)
    , m_composition(composition)
    , m_phraseSource(controls.phraseList, ListLookup::kPhraseList, this)
    , m_kaomojiSource(controls.kaomojiList, ListLookup::kKaomojiList, this)
{
    connectGuarded(controls.kaomojiButton, &QToolButton::clicked, this,
                   &ListCommands::insertKaomoji);
    connectListChange(controls.kaomojiList, this, &ListCommands::insertKaomoji);
    connectGuarded(controls.phraseButton, &QToolButton::clicked, this, &ListCommands::insertPhrase);
    connectListChange(controls.phraseList, this, &ListCommands::insertPhrase);
    connectGuarded(controls.phraseListAction, &QAction::triggered, this,
                   &ListCommands::editPhraseList);
    connectGuarded(controls.kaomojiListAction, &QAction::triggered, this,
                   &ListCommands::editKaomojiList);
    // The window owns the shortcut, and with Qt's default window context it fires wherever the
    // focus is in that window.
    auto *openKaomoji = new QShortcut(kOpenKaomojiListKey, window);
    connectGuarded(openKaomoji, &QShortcut::activated, this, &ListCommands::openKaomojiList);
}

void ListCommands::openKaomojiList()
{
    // Focus is moved before the popup opens, so Enter in the dropped-down entries is handled by
    // this list.
    m_controls.kaomojiList->setFocus(Qt::ShortcutFocusReason);
    m_controls.kaomojiList->showPopup();
}

void ListCommands::loadLists()
{
    // Each load runs in its own guarded call, so a failure reading one list still lets the other
    // load.
    runGuarded([this] { m_phraseSource.load(); });
    runGuarded([this] { m_kaomojiSource.load(); });
}

void ListCommands::insertKaomoji()
{
    QComboBox *list = m_controls.kaomojiList;
    // The stored entry at the current index is inserted. With no current item the index is -1,
    // which gives an empty string.
    m_composition.insertAndPublish(list->itemText(list->currentIndex()));
}

void ListCommands::insertPhrase()
{
    QComboBox *list = m_controls.phraseList;
    // The picked phrase also becomes the list's tool tip, so hovering shows the last pick.
    list->setToolTip(list->itemText(list->currentIndex()));
    m_composition.insertAndPublish(list->itemText(list->currentIndex()));
}

void ListCommands::editPhraseList()
{
    openForEditing(m_phraseSource);
}

void ListCommands::editKaomojiList()
{
    openForEditing(m_kaomojiSource);
}
