/*
 * Binds the three help menu actions through connectGuarded. Two of them open the usage window or
 * the about window as modal dialogs, and the third hands the support page address to the desktop
 * shell.
 */
#include "main_window/HelpCommands.h"

#include "about/AboutWindow.h"
#include "about/SupportHomePage.h"
#include "about/UsageWindow.h"
#include "desktop/Shell.h"
#include "desktop/windows/ModalDialog.h"
#include "ui_MainWindow.h"
#include "widgets/events/HandlerGuard.h"

HelpCommands::HelpCommands(Ui::MainWindow &controls)
{
    connectGuarded(controls.usageAction, &QAction::triggered, this, &HelpCommands::showUsage);
    connectGuarded(controls.supportPageAction, &QAction::triggered, this,
                   &HelpCommands::openSupportPage);
    connectGuarded(controls.aboutAction, &QAction::triggered, this, &HelpCommands::showAbout);
}

void HelpCommands::showUsage()
{
    // A new window is made each time the item is chosen.
    ModalDialog::exec(new UsageWindow);
}

void HelpCommands::openSupportPage()
{
    Shell::open(QString::fromLatin1(kSupportHomePage));
}

void HelpCommands::showAbout()
{
    ModalDialog::exec(new AboutWindow);
}
