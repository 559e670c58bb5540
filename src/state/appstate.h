#pragma once

#include "state/feeditem.h"
#include "state/usersettings.h"

#include <QDateTime>
#include <QString>

// Program-wide state, one instance owned by the composition root and handed
// around by reference. The user's settings are its first part, read at the
// start and replaced when the user saves the settings dialog.
struct AppState : UserSettings
{
    qint32 ChartSeconds = 0; // seconds left, or -1 and falling in a manual run
    QDateTime PausedUntil;     // the reminders wait until then; invalid: no pause
    bool ConfigOpen = false;   // the settings dialog is open: set by the program controller
    bool ChartShowing = false; // the chart window is open
    QString FeedFile;          // feed file in use, relative to the program folder
    FeedTable FeedItems{};
    bool FeedIsNew = false;
};
