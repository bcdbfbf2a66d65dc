#pragma once

#include <QObject>

namespace Ui {
class MainWindow;
}

// The help menu: how to use the program, its support page, about it.
class HelpCommands final : public QObject
{
public:
    explicit HelpCommands(Ui::MainWindow &controls);

    void showUsage();
    void openSupportPage();
    void showAbout();
};
