#pragma once

#include "state/feeditem.h"
#include "state/settings.h"

#include <QDateTime>
#include <QString>

// Program-wide state, one instance owned by the composition root and handed
// around by reference.
struct AppState
{
    qint32 ChartSeconds = 0; // seconds left, or -1 and falling in a manual run
    // The user settings, installed values until LoadUserSettings reads them.
    qint32 RemindHours = Settings::InstalledInt(Settings::Nexts);
    qint32 DelayMinutes = Settings::InstalledInt(Settings::Delay);
    bool AutoStart = Settings::InstalledBool(Settings::Wstart);
    bool MinimizeToTray = Settings::InstalledBool(Settings::Minop);
    bool AutoHidePopup = Settings::InstalledBool(Settings::Autohide);
    qint32 BreakMinutes = Settings::InstalledInt(Settings::BreakMin); // 0: absences never count as rests
    bool WaitFullScreen = Settings::InstalledBool(Settings::FullWait);
    bool WaitDoNotDisturb = Settings::InstalledBool(Settings::DndWait);
    qint32 GoalMinutes = Settings::InstalledInt(Settings::Mubiao);    // daily rest goal
    qint32 MicroMinutes = Settings::InstalledInt(Settings::MicroMin); // work between micro-rests; 0: none
    qint32 MicroSeconds = Settings::InstalledInt(Settings::MicroSec); // length of one micro-rest
    QString Language = QString::fromLatin1(Settings::Lang.installed); // "auto", "zh" or "en"
    QDateTime PausedUntil;     // the reminders wait until then; invalid: no pause
    bool ConfigOpen = false;   // the settings dialog is open
    bool ChartShowing = false; // the chart window is open
    QString FeedFile;          // feed file in use, relative to the program folder
    FeedTable FeedItems{};
    bool FeedIsNew = false;
};
