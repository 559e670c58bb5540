// The composition root: builds the real clock, settings store, network,
// program controller and windows, and wires them.

#include "logic/history/historyrecorder.h"
#include "logic/program/commandline.h"
#include "logic/program/programcontroller.h"
#include "platform/autostart.h"
#include "platform/callstate.h"
#include "platform/clock.h"
#include "platform/clockchanges.h"
#include "platform/console.h"
#include "platform/freememory.h"
#include "platform/networkaccess.h"
#include "platform/pluginfactory.h"
#include "platform/fullscreen_wayland.h"
#include "platform/idle_wayland.h"
#include "platform/notifications.h"
#include "platform/openlink.h"
#include "platform/singleinstance.h"
#include "platform/termination.h"
#include "platform/useractivity.h"
#include "platform/waylandsession.h"
#include "state/appstate.h"
#include "state/language.h"
#include "state/lazyhistorystore.h"
#include "state/rwini.h"
#include "state/settings.h"
#include "ui/programwindowset.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>

#ifdef QUELLMOR_STATIC_PLUGINS
// The one-file Windows program: the history's and the network's plug-ins
// are linked in.
#include <QtPlugin>
Q_IMPORT_PLUGIN(HistoryFormPlugin)
Q_IMPORT_PLUGIN(HistoryStorePlugin)
Q_IMPORT_PLUGIN(NetworkAccessPlugin)
#endif

namespace {

// The program asks for the fonts its Chinese users have; elsewhere the
// nearest installed ones stand in.
void SubstituteFonts()
{
    const QStringList cjk{QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
                          QStringLiteral("Microsoft YaHei")};
    QFont::insertSubstitutions(QStringLiteral("宋体"), cjk);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), cjk);
}

// --help and --version are answered before anything is created: no display
// is needed, and neither the running instance nor any file is touched.
// Returns the exit status, or -1 to start.
int AnswerCommandLine(const CommandLine &line, const QStringList &arguments)
{
    if (line.action == CommandLine::Action::Start)
        return -1;
    const QString program = arguments.isEmpty() ? QStringLiteral("quellmor") : QFileInfo(arguments.first()).fileName();
    // In the system's language; no display, no settings read.
    int argc = 1;
    char name[] = "quellmor";
    char *argv[] = {name, nullptr};
    QCoreApplication core(argc, argv);
    UseLanguage(ChooseLanguage(QStringLiteral("auto"), QLocale::system()));
    switch (line.action) {
    case CommandLine::Action::Start:
        return -1;
    case CommandLine::Action::Help:
        WriteToConsole(CommandLine::HelpText(program), ConsoleStream::Output);
        return 0;
    case CommandLine::Action::Version:
        WriteToConsole(CommandLine::VersionText(QStringLiteral(QUELLMOR_VERSION)), ConsoleStream::Output);
        return 0;
    }
    return -1;
}

// Without XDG_RUNTIME_DIR (a session not started by a login manager, a
// virtual X server) Qt uses a private folder of its own in the temporary
// folder, which serves the program as well, and warns on every start each
// time the folder is asked for. That says nothing the user needs to act on;
// every other message goes on as before.
QtMessageHandler g_nextMessageHandler = nullptr;

void WithoutRuntimeFolderNotice(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    g_nextMessageHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = CommandLine::Parse(arguments);
    if (const int status = AnswerCommandLine(line, arguments); status >= 0)
        return status;

    g_nextMessageHandler = qInstallMessageHandler(WithoutRuntimeFolderNotice);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quellmor"));
    QApplication::setOrganizationName(QStringLiteral("quellmor"));
    // The menu entry the desktop knows the program's windows by.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUELLMOR_APP_ID));
    app.setQuitOnLastWindowClosed(false); // the program lives on in the tray
    // An option the program does not know is named, in the system's
    // language, and the program starts all the same.
    if (!line.unknown.isNull()) {
        UseLanguage(ChooseLanguage(QString(), QLocale::system()));
        WriteToConsole(CommandLine::UnknownText(line.unknown), ConsoleStream::Error);
    }

    // A second start hands over to the running instance and ends at once,
    // before anything is created or written.
    SingleInstance instance(SingleInstance::DefaultKeys());
    if (!instance.claim())
        return 0;

    // The chart's pictures are large, and the program waits for hours
    // between runs: they go back to the system when a run lets go of them.
    ReturnLargeBlocksAtOnce();
    SubstituteFonts();
    const QString folder = QCoreApplication::applicationDirPath();
    SystemClock clock;
    Rwini ini(folder);
    // The windows speak the chosen language from the first one made: the
    // system's while the settings file is read (a problem with it is told
    // in that language), then the one the settings ask for.
    UseLanguage(ChooseLanguage(QString(), QLocale::system()));
    UseLanguage(ChooseLanguage(Settings::Peek(ini, Settings::Lang), QLocale::system()));
    AppState state;
    DesktopLinkOpener opener;
    // An installed copy's entry names its command (<prefix>/bin/quellmor).
    const std::unique_ptr<Autostart> autostart =
        MakeSystemAutostart(StartingCommand(QCoreApplication::applicationFilePath()));
    // The feed download's network (whether online, and its GETs), loaded
    // when a download is first due: a program waiting in the tray has no
    // network code in it.
    const std::unique_ptr<NetworkAccess> network = MakePluginNetworkAccess(ProgramPluginFolder());
    const std::unique_ptr<SystemActivity> desktop = MakeSystemActivity();
    // On a Wayland desktop whose compositor tells the idle time (KWin,
    // wlroots), the compositor's answer, natively or to an X11 program there
    // (XWayland); elsewhere the system's.
    const std::unique_ptr<IdleMonitor> compositorIdle = MakeWaylandIdle();
    // Where the compositor lists the windows (wlroots desktops), whether
    // another program's fills the screen.
    const std::unique_ptr<FullScreenMonitor> compositorFullScreen =
        MakeWaylandFullScreen(QStringLiteral(QUELLMOR_APP_ID));
    const UserActivity system = desktop->activity();
    UserActivity activity{compositorIdle ? *compositorIdle : system.idle,
                          compositorFullScreen ? *compositorFullScreen : system.fullScreen, system.doNotDisturb,
                          system.lock, system.calls};
    // Whether the user is in a call, watched from the first time a decision
    // may depend on one (ActivityWatch::CallReadLead): a user who lets
    // reminders come during calls pays nothing.
    std::unique_ptr<CallState> calls;
    activity.calls = [&calls] {
        if (!calls)
            calls = MakeSystemCallState();
        return calls.get();
    };

    // The eye-rest history, beside the settings file in use; its database
    // code is loaded when it is first needed.
    LazyHistoryStore history(HistoryStore::PathBeside(ini), ProgramPluginFolder());
    HistoryRecorder recorder(history, clock, state);

    const QString webHost = QStringLiteral(QUELLMOR_WEB_HOST);
    WindowDeps windowDeps{state, clock, ini, folder, webHost, opener, *autostart};
    windowDeps.history = &recorder;
    // Where no window of the program's can reach the user (Wayland), a
    // reminder and a micro-rest come as the desktop's notifications.
    windowDeps.reach = DesktopWindowReach();
#ifndef Q_OS_WIN
    const std::unique_ptr<DesktopNotifications> notifications =
        MakeDesktopNotifications(QStringLiteral(QUELLMOR_APP_ID));
    windowDeps.notifications = notifications.get();
#endif
    ProgramWindowSet windows(windowDeps);
    ProgramDeps programDeps{state,  clock,   ini,         folder, webHost, QStringLiteral(QUELLMOR_DATA_HOST),
                            opener, *network, *network};
    programDeps.activity = &activity;
    programDeps.history = &recorder;
    const std::unique_ptr<ClockChanges> clockChanges = MakeSystemClockChanges();
    programDeps.clockChanges = clockChanges.get();
    ProgramController controller(programDeps, windows);
    windows.attach(controller);
    // Told from the event loop: a problem can be found in the middle of a
    // window's own work.
    auto tell = [&windows, &controller](const QString &message) {
        QMetaObject::invokeMethod(
            &windows, [&controller, message] { controller.ReportProblem(message); }, Qt::QueuedConnection);
    };
    ini.setProblemHandler(tell);
    history.setProblemHandler(tell);
    // A copy that could not make sure it is the only one says so once: a
    // second copy would then share its settings file.
    if (!instance.guarded())
        tell(QCoreApplication::translate("main", "无法确认本程序只运行了一份（%1）。请勿同时再启动一份，以免设置互相覆盖。")
                 .arg(instance.unguardedReason()));
    QObject::connect(&instance, &SingleInstance::activationRequested, &windows, [&windows, &controller] {
        windows.asUser([&controller] { controller.ActivateFromOtherStart(); });
    });
    QObject::connect(&windows, &ProgramWindowSet::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // Ending with the session still closes the run log; a quit request (the
    // session's end, a termination signal) ends the program before Qt closes
    // its windows, so a chart run it ends is the program's end, not the user's.
    RunBeforeQuit(app, [&controller] { controller.Exit(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &windows, [&controller] { controller.Exit(); });
    QuitOnTerminationSignals(app);

    controller.Load(line.startedBySystem);
    return app.exec();
}
