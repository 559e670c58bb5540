#pragma once

#include "logic/history/runhistory.h"
#include "logic/program/programcontroller.h"
#include "platform/clock.h"
#include "state/appstate.h"
#include "state/rwini.h"
#include "support/fakes.h"
#include "support/fakewindows.h"
#include "support/testfolder.h"

#include "platform/network_qt.h"
#include <QTest>

#include <algorithm>

#include <functional>
#include <memory>
#include <optional>

// A working day of the real program controller, with fake windows and a
// fake desktop, one heartbeat a second on a manual clock, or (sparse) woken
// only at the moments the controller asks for. The program starts
// from the given config.ini and waits in the tray. Each reminder pop-up and
// micro-rest prompt the controller asks for is noted with its moment; a
// prompt ends by itself after its seconds, as the real one does, unless
// autoEnd is off. A desktop idle alarm the fake sets rings at its moment,
// as a wake of its own.
struct ControllerDay
{
    struct Options
    {
        bool desktop = true;          // false: a desktop that tells nothing
        TestFolder *shared = nullptr; // a program folder of an earlier start, kept as it was left
        RunHistory *history = nullptr;
        // The desktop tells of the lock coming and going, and the system of
        // a clock set or a resume, as this program's desktops do; false: the
        // program looks a minute apart.
        bool toldOfChanges = false;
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
                         *network,
                         connectivity};
        deps.trayWaitSeconds = 5;
        if (options.desktop) {
            desk.emplace(activity.activity());
            deps.activity = &*desk;
        }
        deps.history = options.history;
        activity.tellsLock = options.toldOfChanges;
        if (options.toldOfChanges)
            deps.clockChanges = &clockChanges;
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
        endPromptIfDone();
        stepOrRing();
    }
    // The controller's tick, or the desktop's idle alarm ringing now (which
    // wakes the controller itself).
    void stepOrRing()
    {
        if (activity.ringIdleAlarm())
            note();
        else
            step();
    }
    void endPromptIfDone()
    {
        if (windows.micro && shownAt.isValid() && shownAt.secsTo(clock.now()) >= state.MicroSeconds && autoEnd) {
            windows.micro = false;
            controller->MicroRestEnded(ProgramController::MicroEnd::Taken);
        }
    }
    // The controller's tick at the clock's time, with what it showed noted.
    void step()
    {
        controller->tick();
        note();
    }
    // What the controller showed since the last note (on its own tick, or
    // on one the desktop's news of the user's return caused), at this moment.
    void note()
    {
        if (windows.promptsShown > promptsSeen) {
            prompts << clock.now();
            shownAt = clock.now();
        }
        if (windows.popupsShown > popupsSeen)
            reminders << clock.now();
        promptsSeen = windows.promptsShown;
        popupsSeen = windows.popupsShown;
    }
    // Heartbeats up to and including the one at t. Sparse: the wakes the
    // controller asked for (and the prompt's own end) up to t, and the clock
    // then moved on to t; the user at the keyboard types all along.
    void until(const QDateTime &t, const std::function<void()> &each = {})
    {
        while (clock.now() < t) {
            if (!sparse) {
                tick();
            } else if (!wake(t)) {
                clock.setNow(t);
                if (typing)
                    activity.input();
                break;
            }
            if (each)
                each();
        }
    }
    // One wake at the next moment the controller asked for, or the prompt
    // ends, when that is no later than t; false when none is.
    bool wake(const QDateTime &t)
    {
        QDateTime next = t.addMSecs(1);
        if (windows.heartbeat && windows.wakeAtMs)
            next = std::min(next, clock.now().addMSecs(*windows.wakeAtMs - clock.monotonicMs()));
        if (windows.micro && shownAt.isValid() && autoEnd)
            next = std::min(next, shownAt.addSecs(state.MicroSeconds));
        // A user typing all along keeps the idle time at nothing: the alarm
        // never rings.
        if (const std::optional<QDateTime> ring = activity.idleAlarmAt(); ring && !typing)
            next = std::min(next, *ring);
        if (next > t)
            return false;
        // A wake asked for at once comes at once; one that would not let the
        // clock move at all is a fault of the controller's.
        sameMoment = next <= clock.now() ? sameMoment + 1 : 0;
        if (sameMoment >= 5) {
            QTest::qFail("the controller asks to be woken again and again at one moment", __FILE__, __LINE__);
            return false;
        }
        clock.setNow(std::max(next, clock.now()));
        if (typing)
            activity.input();
        endPromptIfDone();
        stepOrRing();
        ++wakes;
        return true;
    }
    // The wall clock moves by seconds while no time passes (a suspend and
    // resume, the clock set by hand); woken only when due, the program is
    // told at once where the system tells it.
    void jumpClock(qint64 seconds)
    {
        clock.jump(seconds);
        if (sparse) {
            clockChanges.tell();
            note();
        }
    }
    // The lock comes or goes; woken only when due, the program is told at
    // once where the desktop tells it.
    void setLocked(bool locked)
    {
        activity.setLocked(locked);
        if (sparse)
            note();
    }
    QString stored(const char *section, const char *key) { return ini->PeekIni(section, key); }

    TestFolder own{TestFolder::WithDataSet};
    TestFolder *folder;
    ManualClock clock;
    AppState state;
    RecordingOpener opener;
    const std::unique_ptr<NetworkAccess> network = MakeQtNetworkAccess();
    FixedConnectivity connectivity{false};
    FakeWindows windows{state};
    FakeActivity activity;
    FakeClockChanges clockChanges;
    std::optional<UserActivity> desk;
    std::unique_ptr<Rwini> ini;
    std::unique_ptr<ProgramController> controller;
    bool typing = true;
    bool autoEnd = true;
    bool sparse = false;
    int wakes = 0; // sparse: the wakes so far
    int sameMoment = 0;
    int promptsSeen = 0;
    int popupsSeen = 0;
    QDateTime shownAt;
    QList<QDateTime> prompts;
    QList<QDateTime> reminders;
};
