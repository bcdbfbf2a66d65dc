/*
 * Tests two start-up helpers: which Qt platform list DisplayServer::preferredPlatform picks from
 * the display variables, and that QtTranslation::installJapanese loads Qt's own Japanese strings.
 * Each preferredPlatform row sets or unsets WAYLAND_DISPLAY, DISPLAY and QT_QPA_PLATFORM before
 * the call.
 */
#include "desktop/DisplayServer.h"
#include "desktop/QtTranslation.h"

#include <QCoreApplication>
#include <QTest>

class tst_Startup : public QObject
{
    Q_OBJECT

private slots:
    void preferredPlatform_data();
    void preferredPlatform();
    void qtSpeaksJapanese();
};

void tst_Startup::preferredPlatform_data()
{
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("x11");
    QTest::addColumn<QByteArray>("chosen");
    QTest::addColumn<QByteArray>("platform");
    // With both displays present and no choice made, xcb is listed first and wayland second; every
    // other row expects an empty result.
    QTest::newRow("Wayland with X11")
        << QByteArray("wayland-0") << QByteArray(":0") << QByteArray() << QByteArray("xcb;wayland");
    QTest::newRow("the user chose")
        << QByteArray("wayland-0") << QByteArray(":0") << QByteArray("wayland") << QByteArray();
    QTest::newRow("Wayland only") << QByteArray("wayland-0") << QByteArray() << QByteArray()
                                  << QByteArray();
    QTest::newRow("X11 only") << QByteArray() << QByteArray(":0") << QByteArray() << QByteArray();
    QTest::newRow("neither") << QByteArray() << QByteArray() << QByteArray() << QByteArray();
}

void tst_Startup::preferredPlatform()
{
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, x11);
    QFETCH(QByteArray, chosen);
    QFETCH(QByteArray, platform);

    // Only QT_QPA_PLATFORM is put back after the call; the two display variables stay as the row
    // set them.
    const QByteArray saved = qgetenv("QT_QPA_PLATFORM");
    auto set = [](const char *name, const QByteArray &value) {
        // An empty value unsets the variable rather than setting it to "".
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("WAYLAND_DISPLAY", wayland);
    set("DISPLAY", x11);
    set("QT_QPA_PLATFORM", chosen);
    const QByteArray preferred = DisplayServer::preferredPlatform();
    set("QT_QPA_PLATFORM", saved);
    QCOMPARE(preferred, platform);
}

void tst_Startup::qtSpeaksJapanese()
{
    QVERIFY(QtTranslation::installJapanese(*QCoreApplication::instance()));
    // "Cancel" in the QPlatformTheme context is one of Qt's own strings, so it shows that Qt's
    // translations were loaded.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
}

QTEST_GUILESS_MAIN(tst_Startup)
#include "tst_startup.moc"
