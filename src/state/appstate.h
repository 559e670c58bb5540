#pragma once

#include <QString>

#include <array>

// The loaded feed: per item its title, link, colour name and bold flag.
constexpr int FeedRows = 15;
constexpr int FeedColumns = 4;
using FeedTable = std::array<std::array<QString, FeedColumns>, FeedRows>;

// Program-wide state, one instance owned by the composition root and handed
// around by reference.
struct AppState
{
    qint32 ChartSeconds = 0;    // seconds left, or -1 and falling in a manual run
    qint32 RemindElapsed = 0;   // seconds counted toward the next reminder
    QString NextRemindTime;     // stored date-time text of the next reminder
    qint32 RemindHours = 1;     // setting nexts
    qint32 DelayMinutes = 5;    // setting delay
    bool AutoStart = false;     // setting wstart
    bool MinimizeToTray = true; // setting minop
    bool AutoHidePopup = true;  // setting autohide
    bool ConfigOpen = false;    // the settings dialog is open
    bool ChartShowing = false;  // the chart window is open
    QString FeedFile;           // feed file in use, relative to the program folder
    FeedTable FeedItems{};
    bool FeedIsNew = false;
};
