/*
 * Builds the translated texts the main window shows as the pointer or the focus moves: the welcome
 * line, the next reminder's time, and a hint for each control, chosen by its object name.
 */
#include "hover.h"

#include "platform/datetext.h"

#include <QCoreApplication>

QString WelcomeText()
{
    return QCoreApplication::translate("Hover", "欢迎使用【Quellmor电脑版】");
}

QString BareWindowHint(const QDateTime &nextReminder)
{
    // An invalid time, as when there is no reminder source, leaves the prefix with nothing after
    // it.
    return QCoreApplication::translate("Hover", "下次提醒：") +
           (nextReminder.isValid() ? DateText::FormatHm(nextReminder) : QString());
}

QString ControlHint(const QString &objectName)
{
    if (objectName == QLatin1String("LabConfig"))
        return QCoreApplication::translate("Hover", "软件系统设置，建议把Quellmor软件设置为开机启动。");
    if (objectName == QLatin1String("Comhand"))
        return QCoreApplication::translate("Hover", "持续时间不限，手动退出全屏。");
    if (objectName == QLatin1String("comStart"))
        return QCoreApplication::translate("Hover", "倒计时模式，到时自动退出全屏，持续时间在软件设置里改。");
    if (objectName == QLatin1String("ComHide"))
        return QCoreApplication::translate("Hover", "关闭窗口，程序将在系统后台微资源待命。");
    return {};
}
