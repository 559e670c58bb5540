#pragma once

#include "platform/useractivity.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariant>

#include <functional>
#include <optional>

class QDBusMessage;

// One question to a desktop service on the bus, asked without waiting: the
// answer of the last reply is kept, and each ask() sends a new call unless
// one is still out. A service that is not there (it is never started for
// the question), or that answers with an error or not in time, gives
// "cannot tell", and is left alone for the next 30 asks.
class DBusQuestion final : public QObject
{
public:
    // Reads the reply; nothing when it is not the expected answer.
    using Reader = std::function<std::optional<QVariant>(const QDBusMessage &reply)>;

    DBusQuestion(QDBusConnection bus, QString service, QString path, QString interface, QString method,
                 QVariantList arguments, Reader reader, QObject *parent = nullptr);

    void ask();
    // Asked now, whatever failed before: the service may have come or
    // changed its answer. A call still out is followed by another.
    void askAgain();
    // Called after each reply (or failure) has been read.
    void setAnswered(std::function<void()> answered) { m_answered = std::move(answered); }
    const std::optional<QVariant> &answer() const { return m_answer; }
    bool waiting() const { return m_waiting; }

    static constexpr int ReplyTimeoutMs = 2000;
    static constexpr int AsksLeftAloneAfterFailure = 30;

private:
    QDBusConnection m_bus;
    QString m_service, m_path, m_interface, m_method;
    QVariantList m_arguments;
    Reader m_reader;
    std::optional<QVariant> m_answer;
    std::function<void()> m_answered;
    bool m_waiting = false;
    bool m_again = false;
    int m_skip = 0;
};

// Idle time from the session's idle service: GNOME's idle monitor, else the
// freedesktop screen saver's session idle time (KDE). For Wayland sessions,
// where no program may see another's input. The idle time is asked only
// when the logic asks; the user's return and a length of idle time are told
// by the GNOME monitor's watches, heard only from the monitor's owner on the
// bus.
class DBusIdle final : public QObject, public IdleMonitor
{
    Q_OBJECT
public:
    explicit DBusIdle(const QDBusConnection &session, QObject *parent = nullptr);
    ~DBusIdle() override;
    std::optional<qint64> idleSeconds() override;
    // True while the GNOME monitor is on the bus and has not refused a
    // watch: the call back comes with the first input. Should the monitor
    // leave or refuse the watch afterwards, the call back comes at once, so
    // that the idle time is read again (and the next ask answers false).
    bool watchReturn(std::function<void()> back) override;
    // The monitor's idle watch, likewise: told once, then taken away.
    bool watchIdle(qint64 seconds, std::function<void()> reached) override;

    // A watch is for later: its answer may come late (a shell still busy
    // starting up answers in seconds) without the monitor being gone.
    static constexpr int WatchReplyTimeoutMs = 25000;

private Q_SLOTS:
    void watchFired(const QDBusMessage &signal);

private:
    // One watch set on the monitor: what to call, and its number there once
    // the monitor has answered.
    struct Watch
    {
        std::function<void()> back;
        std::optional<uint> id;
        quint64 armed = 0; // counts each setting up, to drop late answers
    };
    void ownerIs(const QString &owner);
    void arm(Watch &watch, const QString &method, const QVariantList &arguments);
    void remove(uint id);
    static void tell(Watch &watch);

    QDBusConnection m_bus;
    DBusQuestion m_gnome;
    DBusQuestion m_freedesktop;
    QString m_owner; // the monitor's unique name on the bus; empty: not there
    bool m_refused = false;
    Watch m_return;
    Watch m_idle;
    qint64 m_idleSeconds = 0;
};

// The desktop's do-not-disturb: the notification service's Inhibited
// property (KDE), else GNOME's show-banners setting, off while
// do-not-disturb is on, read through the settings portal.
class DBusDoNotDisturb final : public QObject, public DoNotDisturbMonitor
{
public:
    explicit DBusDoNotDisturb(const QDBusConnection &session, QObject *parent = nullptr);
    std::optional<bool> doNotDisturb() override;

private:
    DBusQuestion m_inhibited;
    DBusQuestion m_banners;
};

// Locked or screen saver on: the freedesktop screen saver's GetActive on the
// session bus, and logind's LockedHint of this session on the system bus.
// Either one saying yes is enough; both unknown is unknown. Changes are
// heard from the screen saver's ActiveChanged, logind's PropertiesChanged of
// a session, and either service coming or going: both are asked again, and
// a changed answer is told.
class DBusSessionLock final : public QObject, public SessionLockMonitor
{
    Q_OBJECT
public:
    DBusSessionLock(const QDBusConnection &session, const QDBusConnection &system, QObject *parent = nullptr);
    std::optional<bool> sessionLocked() override;
    bool watchChanges(std::function<void()> changed) override;

private Q_SLOTS:
    void mayHaveChanged();
    void sessionPropertiesChanged(const QDBusMessage &signal);

private:
    std::optional<bool> answer() const;
    void answered();

    QDBusConnection m_session, m_system;
    DBusQuestion m_screenSaver;
    DBusQuestion m_logind;
    std::function<void()> m_changed;
    std::optional<bool> m_told; // the answer as last given or told
};
