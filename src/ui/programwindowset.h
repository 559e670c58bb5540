#pragma once

#include "logic/program/programwindows.h"
#include "platform/waylandsession.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

struct AppState;
class Autostart;
class Clock;
class DesktopNotifications;
class HistoryFormLoader;
class HistorySource;
class LinkOpener;
class ProgramController;
class QTimer;
class QWidget;
class Rwini;
class TrayModule;
class aboutus;
class configform;
class mainform;
class microrestform;
class remindwarningform;
class showform;
class startboxform;

// What the windows are built from.
struct WindowDeps
{
    AppState &state;
    Clock &clock;
    Rwini &ini;
    QString programFolder;
    QString webHost;
    LinkOpener &opener;
    Autostart &autostart;
    // What the history window shows; none opens none.
    HistorySource *history = nullptr;
    // Where the history window's plug-in is; empty: beside the executable.
    QString pluginFolder = QString();
    // The desktop's notifications, for a reminder or a micro-rest that no
    // window of the program's can bring to the user; none: the windows only.
    DesktopNotifications *notifications = nullptr;
    // What the program's windows can do on this desktop.
    WindowReach reach = {};
};

// The program's real windows and tray icon: the main window from the start,
// the others when first asked for. It carries out what the controller asks
// and hands the windows' events to it: the one place that knows both.
//
// The keyboard is the user's: the main window takes it only when the user
// asked for the window (a click, a key, the tray, a second start). Brought
// forward by the program itself (a reminder), it comes in front without the
// keyboard, so that keys typed into another program stay there. Where the
// desktop lets no window of the program's reach the user so (Wayland), the
// reminder and the micro-rest come as the desktop's notifications, with the
// pop-up's and the prompt's choices.
class ProgramWindowSet final : public QObject, public ProgramWindows
{
    Q_OBJECT
public:
    explicit ProgramWindowSet(const WindowDeps &deps);
    ~ProgramWindowSet() override;

    // Where the windows' events go; once, before the start-up.
    void attach(ProgramController &controller);
    // Runs a request the user made outside the program's windows (starting
    // the program again): the main window may take the keyboard meanwhile.
    void asUser(const std::function<void()> &request);

    mainform &main() const { return *m_main; }
    showform *chartWindow() const { return m_chart; }
    startboxform *reminderPopup() const;
    microrestform *microRestPrompt() const;
    remindwarningform *remindWarning() const;
    configform *settingsDialog() const;
    aboutus *aboutBox() const;
    QWidget *historyWindow() const;
    TrayModule &tray() const { return *m_tray; }

    // ProgramWindows
    Seen seen() const override;
    void programStarted() override;
    void presentMain(Present how, Focus focus) override;
    void hideMain(Away how) override;
    void showReminderNote(const QDateTime &due) override;
    void showStatus(const Status &status) override;
    void setHeartbeat(bool running) override;
    void wakeAt(qint64 monotonicMs) override;
    void showChart() override;
    void showReminder(bool shown) override;
    void showMicroRest(bool shown) override;
    void showRemindWarning(bool shown) override;
    QString openDialog(Dialog dialog) override;
    bool tellProblem(const QString &text, ProblemPlace place) override;
    void endProgram(const QString &led) override;

Q_SIGNALS:
    // The program has ended its orderly unload and may quit.
    void ended();

private:
    // A slot that hands a user's command on: what it brings forward may take
    // the keyboard.
    template <typename F> auto fromUser(F f);
    // The main window in front without the keyboard.
    void comeForwardQuietly(bool restore);
    // On Wayland, a minimized window comes back only as a new one.
    void mapAgainIfMinimized();
    // The notifications in place of the pop-up and the prompt.
    enum class Notice { None, Reminder, MicroRest };
    bool notifyReminder();
    bool notifyMicroRest();
    void withdrawNotice(Notice which);
    void onNoticeAction(const QString &key);
    void onNoticeDismissed();
    void onNoticeShown();
    void onNoticeFailed();
    // A reminder whose notification failed: what is left that the desktop
    // will not hide or give the keyboard (the tray icon's attention, the
    // main window restored behind the user's windows).
    void remindWithoutNotice();
    void stackAboveCornerWindows(QWidget *window, QWidget *other);
    bool m_reminderUnseen = false; // its notification failed, and it was not answered since
    void microRestTaken();
    void openSettings();
    void openAbout();
    QString openHistory();
    // A dialog comes back to view whatever state it was left in.
    static void bringForward(QWidget *window);

    WindowDeps m_deps;
    ProgramController *m_controller = nullptr;
    // The main window's timer, single-shot, armed for the controller's next
    // wake while the rests run.
    void armWake();
    bool m_wakes = false;
    qint64 m_wakeAt = 0;
    qint64 m_armedFor = -1;
    std::unique_ptr<mainform> m_main;
    TrayModule *m_tray = nullptr;
    showform *m_chart = nullptr; // created on first use, kept for the program's life
    QPointer<startboxform> m_popup;
    QPointer<microrestform> m_micro;
    QPointer<remindwarningform> m_warning; // the note a minute before a reminder
    QPointer<configform> m_config;
    QPointer<aboutus> m_about;
    std::unique_ptr<HistoryFormLoader> m_historyLoader; // made when the window is first asked for
    QPointer<QWidget> m_history;
    int m_userAsking = 0; // depth of the user's commands being handed on
    Notice m_notice = Notice::None;
    QTimer *m_microNoticeEnd = nullptr; // the micro-rest notification's length
    qint64 m_microSeenAtMs = -1;        // the clock's monotonic time the prompt was first on the screen
};
