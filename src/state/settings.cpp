#include "settings.h"

#include "platform/datetext.h"
#include "state/rwini.h"

#include <QStringList>

#include <algorithm>

QStringList LoadUserSettings(Rwini &ini, AppState &state)
{
    using namespace SettingDefaults;
    QStringList fellBack;
    const QString basec = QStringLiteral("basec");
    auto readInt = [&](const char *key, qint32 def, qint32 lo, qint32 hi) {
        const auto v = DateText::ToInt32(ini.ReadIni(basec, QString::fromLatin1(key), QString()));
        if (!v) {
            fellBack << QString::fromLatin1(key);
            return def;
        }
        return std::clamp(*v, lo, hi);
    };
    auto readBool = [&](const char *key, bool def) {
        const auto v = DateText::ToBool(ini.ReadIni(basec, QString::fromLatin1(key), QString()));
        if (!v) {
            fellBack << QString::fromLatin1(key);
            return def;
        }
        return *v;
    };
    state.DelayMinutes = readInt("delay", Delay, DelayMin, DelayMax);
    state.RemindHours = readInt("nexts", Nexts, NextsMin, NextsMax);
    state.AutoStart = readBool("wstart", Wstart);
    state.MinimizeToTray = readBool("minop", Minop);
    state.AutoHidePopup = readBool("autohide", Autohide);
    return fellBack;
}
