#pragma once

#include "logic/history/historyrecorder.h"
#include "logic/program/programcontroller.h"
#include "platform/clock.h"
#include "state/appstate.h"
#include "state/rwini.h"
#include "state/sqlhistorystore.h"
#include "support/fakes.h"
#include "support/testfolder.h"
#include "ui/programwindowset.h"

#include "platform/network_qt.h"

#include <memory>
#include <optional>

// The program as the window tests drive it: the real windows and the real
// controller in a folder with the data set, on a manual clock, with an
// eye-rest history and no network. What a test varies is in the options.
struct WindowedProgram
{
    struct Options
    {
        // The lines of the settings file's [basec] section, CRLF ended.
        QByteArray basec;
        QDateTime start;
        // A history in memory, or the real file beside config.ini.
        enum History { InMemory, BesideSettings } history = InMemory;
        // A desktop that answers for the user (a fake that types all along);
        // none asks nothing.
        bool desktop = false;
        // Where the history window's plug-in is; empty: beside the test.
        QString pluginFolder;
        DesktopNotifications *notifications = nullptr;
        WindowReach reach = {};
    };

    explicit WindowedProgram(const Options &options)
        : clock(options.start)
    {
        folder.write("config.ini", "[basec]\r\n" + options.basec);
        ini = std::make_unique<Rwini>(folder.path());
        store = std::make_unique<SqlHistoryStore>(options.history == Options::BesideSettings
                                                      ? HistoryStore::PathBeside(*ini)
                                                      : HistoryStore::InMemory());
        recorder = std::make_unique<HistoryRecorder>(*store, clock, state);
        if (options.desktop) {
            activity.followClock(&clock);
            activity.input();
            desk.emplace(activity.activity());
        }
        WindowDeps windowDeps{state, clock, *ini, folder.path(), QStringLiteral("www.example.test"), opener, autostart};
        windowDeps.history = recorder.get();
        windowDeps.pluginFolder = options.pluginFolder;
        windowDeps.notifications = options.notifications;
        windowDeps.reach = options.reach;
        windows = std::make_unique<ProgramWindowSet>(windowDeps);
        ProgramDeps deps{state,
                         clock,
                         *ini,
                         folder.path(),
                         QStringLiteral("www.example.test"),
                         QStringLiteral("127.0.0.1:9"),
                         opener,
                         *network,
                         connectivity,
                         1};
        deps.history = recorder.get();
        deps.activity = desk ? &*desk : nullptr;
        controller = std::make_unique<ProgramController>(deps, *windows);
        windows->attach(*controller);
    }

    TestFolder folder{TestFolder::WithDataSet};
    ManualClock clock;
    AppState state;
    RecordingOpener opener;
    FakeAutostart autostart;
    const std::unique_ptr<NetworkAccess> network = MakeQtNetworkAccess();
    FixedConnectivity connectivity{false};
    FakeActivity activity;
    std::optional<UserActivity> desk;
    std::unique_ptr<Rwini> ini;
    std::unique_ptr<SqlHistoryStore> store;
    std::unique_ptr<HistoryRecorder> recorder;
    std::unique_ptr<ProgramWindowSet> windows;
    std::unique_ptr<ProgramController> controller;
};
