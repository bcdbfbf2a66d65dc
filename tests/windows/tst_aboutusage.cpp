/*
 * Checks the usage window's layout and its help page: each control's parent and exact rectangle,
 * the title and the single tab, the 20 lines of help text, that the text fits its page without
 * wrapping or scroll bars, and that it refuses edits. Before each test, init builds and shows a
 * fresh window and keeps a pointer to its generated controls. After each test, cleanup destroys
 * the window and clears that pointer, so no test sees another's state. The data functions feed
 * geometry one row per control and helpText one row per line.
 */
#include "TestSupport.h"
#include "about/UsageWindow.h"
#include "ui_UsageWindow.h"

#include <QApplication>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

using namespace TestSupport;

class tst_AboutUsage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void geometry_data();
    void geometry();
    void page();

    void helpText_data();
    void helpText();
    void helpTextShowsWholeWithoutScrolling();
    void helpTextCannotBeEdited();

private:
    std::unique_ptr<UsageWindow> m_window;
    // Points into the window's own controls, so it is valid only between init and cleanup and is
    // cleared together with the window.
    Ui::UsageWindow *ui = nullptr;
};

void tst_AboutUsage::init()
{
    m_window = std::make_unique<UsageWindow>();
    ui = &m_window->controls();
    m_window->show();
    // Waits until the window is really shown, so that the sizes, layouts and tab bar visibility
    // read later are the laid-out ones.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_AboutUsage::cleanup()
{
    m_window.reset();
    ui = nullptr;
}

void tst_AboutUsage::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QRect>("place");
    QTest::newRow("title") << "title"
                           << "UsageWindow" << QRect(16, 8, 276, 24);
    QTest::newRow("usagePages") << "usagePages"
                                << "UsageWindow" << QRect(8, 40, 297, 321);
    QTest::newRow("helpText") << "helpText"
                              << "usagePage" << QRect(8, 8, 273, 273);
}

void tst_AboutUsage::geometry()
{
    QFETCH(QString, name);
    QFETCH(QString, holder);
    QFETCH(QRect, place);
    QWidget *widget = controlNamed(m_window.get(), name);
    QVERIFY(widget);
    // The holder is also looked up by object name, so the helpText row also checks that the text
    // sits directly on the tab page.
    QCOMPARE(widget->parentWidget(), controlNamed(m_window.get(), holder));
    QCOMPARE(widget->geometry(), place);
    // Besides the exact rectangle, the control must lie wholly inside its parent, so a parent that
    // shrinks and cuts it off fails here as well.
    QVERIFY(widget->parentWidget()->rect().contains(widget->geometry()));
}

void tst_AboutUsage::page()
{
    QCOMPARE(ui->title->text(), QStringLiteral("ソフトの使用方法・目的"));
    QCOMPARE(ui->title->textFormat(), Qt::PlainText);
    // The title must fit its label without clipping, measured in the label's own font.
    QVERIFY(ui->title->fontMetrics().horizontalAdvance(ui->title->text()) <= ui->title->width());
    QCOMPARE(ui->usagePages->count(), 1);
    QCOMPARE(ui->usagePages->widget(0), ui->usagePage);
    QCOMPARE(ui->usagePages->tabText(0), QStringLiteral("使い方"));
    QVERIFY(ui->usagePages->tabBar()->isVisible());
    // Both the tab widget and its tab bar must be reachable with Tab.
    QVERIFY(ui->usagePages->focusPolicy() & Qt::TabFocus);
    QVERIFY(ui->usagePages->tabBar()->focusPolicy() & Qt::TabFocus);
}

void tst_AboutUsage::helpText_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    const QStringList lines{
        "",
        "ソフトの目的としては，タイピングのスピ",
        "ードが要求されるチャットで，楽をするた",
        "めに作られたものですが，一般の文書作成",
        "にも使用できます。",
        "",
        "まず，顔文字を選択後ボタンを押すか，テ",
        "キストを入力しボタンを押すか，記号・マ",
        "ークの好きなボタンを押すかして，クリッ",
        "プボードの内容と書かれた欄に文字列を作",
        "成します。",
        "",
        "注・直接クリップボードの内容欄を編集し",
        "た場合は，右上にあるコピーボタンを押し",
        "て下さい。それ以外の場合は，押さなくて",
        "構いません。",
        "",
        "あとはチャットの発言内容を記入する欄で",
        "，マウスを右クリックして，貼り付けをお",
        "こなうだけです。",
    };
    for (int line = 1; line <= lines.size(); ++line)
        QTest::addRow("line %d", line) << line << lines.at(line - 1);
}

void tst_AboutUsage::helpText()
{
    QFETCH(int, line);
    QFETCH(QString, text);
    const QStringList lines = ui->helpText->toPlainText().split(QLatin1Char('\n'));
    // Splitting on LF gives 20 pieces only when the text holds exactly 19 breaks.
    QCOMPARE(lines.size(), 20);
    QCOMPARE(lines.at(line - 1), text);
    // The commas are the full-width U+FF0C throughout.
    QVERIFY(!text.contains(QLatin1Char(',')));
}

void tst_AboutUsage::helpTextShowsWholeWithoutScrolling()
{
    QTextEdit *helpText = ui->helpText;
    QCOMPARE(helpText->frameShape(), QFrame::NoFrame);
    QCOMPARE(helpText->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(helpText->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(helpText->document()->blockCount(), 20);
    // Each paragraph must lay out as one line; a block that wraps fails and names its own text.
    for (QTextBlock block = helpText->document()->begin(); block.isValid(); block = block.next())
        QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
    // On failure the message gives the document height, for comparison with the viewport height.
    QVERIFY2(helpText->document()->size().height() <= helpText->viewport()->height(),
             qPrintable(QString::number(helpText->document()->size().height())));
    // The scroll bars are off by policy, and a zero maximum also shows that nothing is left to
    // scroll to.
    QCOMPARE(helpText->verticalScrollBar()->maximum(), 0);
    QCOMPARE(helpText->horizontalScrollBar()->maximum(), 0);
    // The help text lies whole on its page, below the tab.
    QVERIFY(ui->usagePage->rect().contains(helpText->geometry()));
}

void tst_AboutUsage::helpTextCannotBeEdited()
{
    QTextEdit *helpText = ui->helpText;
    QVERIFY(helpText->isReadOnly());
    // The box is not in the Tab chain, so keyboard focus skips the help text.
    QVERIFY(!(helpText->focusPolicy() & Qt::TabFocus));
    const QString before = helpText->toPlainText();
    // Something is put on the clipboard so that Ctrl+V would change the text if the box accepted a
    // paste.
    setClipboardText(QStringLiteral("pasted"));
    helpText->setFocus();
    QTest::keyClicks(helpText, QStringLiteral("xy"));
    QTest::keyClick(helpText, Qt::Key_Return);
    QTest::keyClick(helpText, Qt::Key_Backspace);
    QTest::keyClick(helpText, Qt::Key_V, Qt::ControlModifier);
    // Ctrl+A followed by Ctrl+X would remove everything if cutting were allowed, yet the text must
    // stay as it was.
    QTest::keyClick(helpText, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(helpText, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(helpText->toPlainText(), before);
}

QTEST_MAIN(tst_AboutUsage)
#include "tst_aboutusage.moc"
