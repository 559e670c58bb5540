/*
 * Reconciles the user's settings with the session's autostart entry: the dialog shows
 * start-with-system only when both are on, and saving keeps the stored choice matching the entry
 * as it really is.
 */
#include "settingssave.h"

#include "platform/autostart.h"

#include <QCoreApplication>

UserSettings SettingsShown(const UserSettings &stored, Autostart &autostart)
{
    UserSettings shown = stored;
    shown.AutoStart = autostart.AutostartRegistered() && stored.AutoStart;
    return shown;
}

QString SaveChosenSettings(UserSettings chosen, UserSettings &state, Rwini &ini, Autostart &autostart)
{
    QString problem;
    if (chosen.AutoStart) {
        // On only when registration succeeds and the entry is then found; otherwise it is stored
        // as off.
        if (!autostart.RegisterAutostart() || !autostart.AutostartRegistered()) {
            chosen.AutoStart = false;
            problem = QCoreApplication::translate("SettingsSave", "无法设置开机启动：启动项写不进去。请稍后再试。");
        }
    } else if (!autostart.UnregisterAutostart()) {
        // Removal failed: what is stored follows whether the entry still exists.
        chosen.AutoStart = autostart.AutostartRegistered();
        problem = QCoreApplication::translate("SettingsSave", "无法取消开机启动：启动项删不掉。请稍后再试。");
    }
    // The state and the ini are written even when a problem is returned.
    state = chosen;
    SaveUserSettings(ini, chosen);
    return problem;
}
