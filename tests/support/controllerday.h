#pragma once

#include "logic/history/runhistory.h"
#include "logic/program/programcontroller.h"
#include "platform/clock.h"
#include "state/appstate.h"
#include "state/rwini.h"
#include "support/fakes.h"
#include "support/fakewindows.h"
#include "support/testfolder.h"

#include <QNetworkAccessManager>

#include <functional>
#include <memory>
#include <optional>

// A working day of the real program controller, with fake windows and a
// fake desktop, one heartbeat a second on a manual clock. The program starts
// from the given config.ini and waits in the tray. Each reminder pop-up and
// micro-rest prompt the controller asks for is noted with its moment; a
// prompt ends by itself after its seconds, as the real one does, unless
// autoEnd is off.
struct ControllerDay
{
    struct Options
    {
        bool desktop = true;          // false: a desktop that tells nothing
        TestFolder *shared = nullptr; // a program folder of an earlier start, kept as it was left
        RunHistory *history = nullptr;
    };

    ControllerDay(const QByteArray &config, const QDateTime &startAt, const Options &options)
        : folder(options.shared ? options.shared : &own)
        , clock(startAt)
    {
        if (!options.shared)
            folder->write("config.ini", config);
        activity.followClock(&clock);
        activity.input();
        ini = std::make_unique<Rwini>(folder->path());
        ProgramDeps deps{state,
                         clock,
                         *ini,
                         folder->path(),
                         QStringLiteral("www.example.test"),
                         QStringLiteral("127.0.0.1:9"),
                         opener,
                         network,
                         connectivity};
        deps.trayWaitSeconds = 5;
        if (options.desktop) {
            desk.emplace(activity.activity());
            deps.activity = &*desk;
        }
        deps.history = options.history;
        controller = std::make_unique<ProgramController>(deps, windows);
        controller->Load(false);
        controller->HideToTray(); // in the tray: a reminder opens the pop-up
    }

    // One heartbeat; the user at the keyboard touches it first when typing.
    void tick()
    {
        clock.advance(1);
        if (typing)
            activity.input();
        if (windows.micro && shownAt.isValid() && shownAt.secsTo(clock.now()) >= state.MicroSeconds && autoEnd) {
            windows.micro = false;
            controller->MicroRestEnded(ProgramController::MicroEnd::Taken);
        }
        const int promptsBefore = windows.promptsShown;
        const int popupsBefore = windows.popupsShown;
        controller->tick();
        if (windows.promptsShown > promptsBefore) {
            prompts << clock.now();
            shownAt = clock.now();
        }
        if (windows.popupsShown > popupsBefore)
            reminders << clock.now();
    }
    // Heartbeats up to and including the one at t.
    void until(const QDateTime &t, const std::function<void()> &each = {})
    {
        while (clock.now() < t) {
            tick();
            if (each)
                each();
        }
    }
    QString stored(const char *section, const char *key) { return ini->PeekIni(section, key); }

    TestFolder own{TestFolder::WithDataSet};
    TestFolder *folder;
    ManualClock clock;
    AppState state;
    RecordingOpener opener;
    QNetworkAccessManager network;
    FixedConnectivity connectivity{false};
    FakeWindows windows{state};
    FakeActivity activity;
    std::optional<UserActivity> desk;
    std::unique_ptr<Rwini> ini;
    std::unique_ptr<ProgramController> controller;
    bool typing = true;
    bool autoEnd = true;
    QDateTime shownAt;
    QList<QDateTime> prompts;
    QList<QDateTime> reminders;
};
