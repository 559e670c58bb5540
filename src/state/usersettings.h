#pragma once

#include "state/settings.h"

#include <QString>
#include <QStringList>

class Rwini;

// The user's choices in the settings dialog, as one value: what is read at
// the start, what the dialog shows and what it hands back when the user
// saves. Installed values until read.
struct UserSettings
{
    qint32 RemindHours = Settings::InstalledInt(Settings::Nexts);
    qint32 DelayMinutes = Settings::InstalledInt(Settings::Delay);
    bool AutoStart = Settings::InstalledBool(Settings::Wstart);
    bool MinimizeToTray = Settings::InstalledBool(Settings::Minop);
    bool AutoHidePopup = Settings::InstalledBool(Settings::Autohide);
    qint32 BreakMinutes = Settings::InstalledInt(Settings::BreakMin); // 0: absences never count as rests
    bool WaitFullScreen = Settings::InstalledBool(Settings::FullWait);
    bool WaitDoNotDisturb = Settings::InstalledBool(Settings::DndWait);
    bool WaitInCall = Settings::InstalledBool(Settings::CallWait);
    qint32 GoalMinutes = Settings::InstalledInt(Settings::Mubiao);    // daily rest goal
    qint32 MicroMinutes = Settings::InstalledInt(Settings::MicroMin); // work between micro-rests; 0: none
    qint32 MicroSeconds = Settings::InstalledInt(Settings::MicroSec); // length of one micro-rest
    bool WarnBeforeRemind = Settings::InstalledBool(Settings::WarnBefore); // a note a minute before a reminder
    QString Language = QString::fromLatin1(Settings::Lang.installed); // "auto", "zh" or "en"

    bool operator==(const UserSettings &) const = default;
};

// Reads the user settings of section basec. A value that is empty or does
// not convert takes its installed value, one out of bounds the nearest
// bound; the file is left as it is. Returns the keys that fell back, for the
// caller's information. The choices added later (breakmin, fullwait,
// dndwait, mubiao, micromin, microsec, warnbefore, lang) are missing from older files: a
// missing or empty one takes its installed value unreported, and is not
// added to the file. A lang that is none of "auto", "zh" and "en" reads as
// "auto".
QStringList LoadUserSettings(Rwini &ini, UserSettings &settings);

// Writes every user setting, in the order of the dialog's pages (a key
// missing from the file is added in that order). False when one could not
// be saved (see Rwini::WriteIni).
bool SaveUserSettings(Rwini &ini, const UserSettings &settings);
