#include "main_window/ProgramStyle.h"

#include "resources/Images.h"

#include <QApplication>

ProgramStyle::ProgramStyle(QStyle *desktopStyle)
    : QProxyStyle(desktopStyle)
{
}

void ProgramStyle::install()
{
    // The proxy takes the application's style over, so that setting it deletes nothing.
    QApplication::setStyle(new ProgramStyle(QApplication::style()));
}

QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption *option,
                                 const QWidget *widget) const
{
    if (icon == SP_ToolBarHorizontalExtensionButton)
        return Images::moreMenus();
    return QProxyStyle::standardIcon(icon, option, widget);
}
