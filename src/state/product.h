#pragma once

#include <QCoreApplication>
#include <QString>

// The product's name as the user reads it: the main window's title, the
// tray tip's start, the message boxes' title.
inline QString ProductName()
{
    return QCoreApplication::translate("Product", "Quellmor电脑版");
}
