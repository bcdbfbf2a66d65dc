/*
 * Checks the title, frame, fonts and palette colours of AboutWindow and UsageWindow against data
 * tables with one row per window or control. Each row calls control, which builds a new window of
 * the named kind into m_window, shows it, waits until it is exposed and looks the control up by
 * object name, so no row sees another row's window. A font must have exactly one family, taken
 * from a list of acceptable ones, and that family must be the one actually matched. Colours are
 * compared one palette role at a time, many of them against the application's own palette.
 */
#include "TestSupport.h"
#include "about/AboutWindow.h"
#include "about/UsageWindow.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>

#include <memory>

// The frames, fonts and colours of the About and usage windows and of their controls: one
// table each, a row for each window and control.
class tst_HelpWindowLooks : public QObject
{
    Q_OBJECT

private slots:
    void frame_data();
    void frame();
    void fonts_data();
    void fonts();
    void colours_data();
    void colours();

private:
    // The window (AboutWindow or UsageWindow), shown, and its control of that name; the
    // window itself for its own name.
    QWidget *control(const QString &window, const QString &name);

    // Owns the window built by the latest call to control; the next call replaces it and so
    // destroys it.
    std::unique_ptr<QWidget> m_window;
};

QWidget *tst_HelpWindowLooks::control(const QString &window, const QString &name)
{
    if (window == QLatin1String("AboutWindow"))
        m_window = std::make_unique<AboutWindow>();
    else
        m_window = std::make_unique<UsageWindow>();
    m_window->show();
    // Returns null when the window is never exposed, so the caller's QVERIFY on the result fails
    // the row.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    return TestSupport::controlNamed(m_window.get(), name);
}

void tst_HelpWindowLooks::frame_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("client");
    QTest::newRow("AboutWindow") << "AboutWindow"
                                 << "バージョン情報" << QSize(289, 122);
    QTest::newRow("UsageWindow") << "UsageWindow"
                                 << "☆取り扱いについて" << QSize(318, 369);
}

void tst_HelpWindowLooks::frame()
{
    QFETCH(QString, window);
    QFETCH(QString, title);
    QFETCH(QSize, client);
    // The window's own name returns the window itself, so this call only builds and shows it.
    QVERIFY(control(window, window));
    QCOMPARE(m_window->objectName(), window);
    QCOMPARE(m_window->windowTitle(), title);
    TestSupport::verifyHelpWindowFrame(m_window.get(), client);
}

void tst_HelpWindowLooks::fonts_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    // Each list holds the family names acceptable for one look, so a row passes with whichever of
    // them is installed.
    const QStringList gothic{"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", "Noto Sans CJK JP"};
    const QStringList mincho{"ＭＳ 明朝", "MS Mincho", "IPAMincho", "Noto Serif CJK JP"};
    const QStringList times{"Times New Roman", "Liberation Serif"};
    // The lambda names the row after window and name, streams both into it, and returns a pointer
    // so each caller can dereference it to add the remaining columns.
    const auto row = [](const char *window, const char *name) {
        return &(QTest::addRow("%s %s", window, name)
                 << QString::fromLatin1(window) << QString::fromLatin1(name));
    };
    *row("AboutWindow", "AboutWindow") << gothic << 12 << false;
    *row("AboutWindow", "productName") << times << 24 << true;
    *row("AboutWindow", "version") << times << 15 << true;
    *row("AboutWindow", "freewareNotice") << gothic << 12 << false;
    *row("AboutWindow", "supportAddress") << mincho << 13 << false;
    *row("AboutWindow", "contactAddress") << mincho << 12 << false;
    *row("AboutWindow", "notice") << gothic << 12 << false;
    *row("UsageWindow", "UsageWindow") << gothic << 15 << false;
    *row("UsageWindow", "title") << mincho << 24 << true;
    *row("UsageWindow", "usagePages") << gothic << 13 << false;
    *row("UsageWindow", "helpText") << mincho << 13 << true;
}

void tst_HelpWindowLooks::fonts()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QStringList, families);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    const QWidget *widget = control(window, name);
    QVERIFY(widget);
    const QFont font = widget->font();
    // One family of the layout's list, and the one that shows the text.
    QCOMPARE(font.families().size(), 1);
    // On failure, the message shows the family that was actually chosen.
    QVERIFY2(families.contains(font.family()), qPrintable(font.family()));
    QCOMPARE(font.pixelSize(), pixelSize);
    QCOMPARE(font.bold(), bold);
    // QFontInfo reports the family that was really matched, so a family that is named but not
    // installed fails here.
    QCOMPARE(QFontInfo(font).family(), font.family());
}

void tst_HelpWindowLooks::colours_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("colour");
    // Expected colours are taken from the application palette when the data is built, so most rows
    // follow the palette in use and only a few name a fixed colour.
    const QPalette standard = QApplication::palette();
    const QColor buttonFace = standard.color(QPalette::Button);
    const auto row = [](const char *window, const char *name, QPalette::ColorRole role) {
        // The role is part of the row name because supportAddress, contactAddress and helpText
        // each have two rows.
        return &(QTest::addRow("%s %s %d", window, name, int(role))
                 << QString::fromLatin1(window) << QString::fromLatin1(name) << int(role));
    };
    *row("AboutWindow", "AboutWindow", QPalette::Window) << buttonFace;
    *row("AboutWindow", "productName", QPalette::WindowText) << QColor(Qt::black);
    *row("AboutWindow", "version", QPalette::WindowText) << QColor(Qt::black);
    *row("AboutWindow", "freewareNotice", QPalette::WindowText)
        << standard.color(QPalette::WindowText);
    *row("AboutWindow", "notice", QPalette::WindowText) << standard.color(QPalette::WindowText);
    *row("AboutWindow", "supportAddress", QPalette::Base) << buttonFace;
    *row("AboutWindow", "supportAddress", QPalette::Text) << standard.color(QPalette::Text);
    *row("AboutWindow", "contactAddress", QPalette::Base) << buttonFace;
    *row("AboutWindow", "contactAddress", QPalette::Text) << standard.color(QPalette::Text);
    *row("UsageWindow", "UsageWindow", QPalette::Window) << QColor(128, 128, 128);
    *row("UsageWindow", "title", QPalette::WindowText) << QColor(128, 0, 0);
    // The grey stays the window's: the page and its tab keep the button face.
    *row("UsageWindow", "usagePage", QPalette::Window) << buttonFace;
    *row("UsageWindow", "helpText", QPalette::Base) << standard.color(QPalette::Base);
    *row("UsageWindow", "helpText", QPalette::Text) << standard.color(QPalette::Text);
}

void tst_HelpWindowLooks::colours()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QColor, colour);
    const QWidget *widget = control(window, name);
    QVERIFY(widget);
    // The role travels as an int column and is cast back here.
    QCOMPARE(widget->palette().color(QPalette::ColorRole(role)), colour);
}

QTEST_MAIN(tst_HelpWindowLooks)
#include "tst_helpwindowlooks.moc"
