#include "activity_dbus.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTimer>

#include <utility>

namespace {

const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString MutterIdleName = QStringLiteral("org.gnome.Mutter.IdleMonitor");
const QString MutterIdlePath = QStringLiteral("/org/gnome/Mutter/IdleMonitor/Core");

// A reply whose first argument is of the given type.
DBusQuestion::Reader FirstArgument(QMetaType::Type type)
{
    return [type](const QDBusMessage &reply) -> std::optional<QVariant> {
        const QVariantList args = reply.arguments();
        if (args.isEmpty() || args.first().metaType().id() != int(type))
            return std::nullopt;
        return args.first();
    };
}

// The reply of Properties.Get: a variant that holds a boolean.
std::optional<QVariant> BoolProperty(const QDBusMessage &reply)
{
    const QVariantList args = reply.arguments();
    if (args.isEmpty())
        return std::nullopt;
    QVariant value = args.first();
    if (value.canConvert<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    if (value.metaType().id() != QMetaType::Bool)
        return std::nullopt;
    return value;
}

// The reply of the settings portal's Read: a variant that holds a boolean,
// wrapped in one variant more by the portals of GNOME 43's time.
std::optional<QVariant> PortalBool(const QDBusMessage &reply)
{
    const QVariantList args = reply.arguments();
    if (args.isEmpty())
        return std::nullopt;
    QVariant value = args.first();
    for (int unwrapped = 0; unwrapped < 3 && value.canConvert<QDBusVariant>(); ++unwrapped) {
        const QVariant inner = value.value<QDBusVariant>().variant();
        if (!inner.isValid())
            break;
        value = inner;
    }
    if (value.metaType().id() != QMetaType::Bool)
        return std::nullopt;
    return value;
}

} // namespace

DBusQuestion::DBusQuestion(QDBusConnection bus, QString service, QString path, QString interface, QString method,
                           QVariantList arguments, Reader reader, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_service(std::move(service))
    , m_path(std::move(path))
    , m_interface(std::move(interface))
    , m_method(std::move(method))
    , m_arguments(std::move(arguments))
    , m_reader(std::move(reader))
{}

void DBusQuestion::ask()
{
    if (m_waiting || !m_bus.isConnected())
        return;
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(m_service, m_path, m_interface, m_method);
    call.setArguments(m_arguments);
    // Asking must never start a service the desktop does not run.
    call.setAutoStartService(false);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, ReplyTimeoutMs), this);
    m_waiting = true;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        m_waiting = false;
        const QDBusMessage reply = w->reply();
        m_answer = reply.type() == QDBusMessage::ReplyMessage ? m_reader(reply) : std::nullopt;
        if (!m_answer)
            m_skip = AsksLeftAloneAfterFailure;
        if (std::exchange(m_again, false))
            askAgain();
        if (m_answered)
            m_answered();
    });
}

void DBusQuestion::askAgain()
{
    if (m_waiting) {
        m_again = true;
        return;
    }
    m_skip = 0;
    ask();
}

DBusIdle::DBusIdle(const QDBusConnection &session, QObject *parent)
    : QObject(parent)
    , m_bus(session)
    , m_gnome(session, MutterIdleName, MutterIdlePath, MutterIdleName, QStringLiteral("GetIdletime"), {},
              FirstArgument(QMetaType::ULongLong), this)
    , m_freedesktop(session, QStringLiteral("org.freedesktop.ScreenSaver"),
                    QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
                    QStringLiteral("GetSessionIdleTime"), {}, FirstArgument(QMetaType::UInt), this)
{
    if (!m_bus.isConnected())
        return;
    // Who owns the monitor's name: followed as it changes, and asked once
    // without waiting. The bus keeps the order, so the last word heard is
    // the current one.
    auto *owner = new QDBusServiceWatcher(MutterIdleName, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) { ownerIs(newOwner); });
    QDBusMessage ask =
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    ask.setArguments({MutterIdleName});
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(ask, DBusQuestion::ReplyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            ownerIs(reply.arguments().first().toString());
    });
    // Any sender's WatchFired reaches the slot, which hears only the owner's.
    // (A service named here would have Qt ask its owner while waiting.)
    m_bus.connect(QString(), MutterIdlePath, MutterIdleName, QStringLiteral("WatchFired"), this,
                  SLOT(watchFired(QDBusMessage)));
}

DBusIdle::~DBusIdle()
{
    if (m_return.id)
        remove(*m_return.id);
    if (m_idle.id)
        remove(*m_idle.id);
}

std::optional<qint64> DBusIdle::idleSeconds()
{
    // GNOME's monitor counts milliseconds; the freedesktop call seconds. The
    // second is asked only while the first has no answer.
    m_gnome.ask();
    if (m_gnome.answer())
        return qint64(m_gnome.answer()->toULongLong() / 1000);
    if (m_gnome.waiting() && !m_freedesktop.answer())
        return std::nullopt;
    m_freedesktop.ask();
    if (m_freedesktop.answer())
        return qint64(m_freedesktop.answer()->toUInt());
    return std::nullopt;
}

bool DBusIdle::watchReturn(std::function<void()> back)
{
    if (m_owner.isEmpty() || m_refused || !back)
        return false;
    // A watch set (or on its way) stays; only whom it tells changes.
    const bool watching = bool(m_return.back);
    m_return.back = std::move(back);
    if (!watching)
        arm(m_return, QStringLiteral("AddUserActiveWatch"), {});
    return true;
}

bool DBusIdle::watchIdle(qint64 seconds, std::function<void()> reached)
{
    // A watch set before goes, whatever comes after it.
    if (m_idle.id)
        remove(*m_idle.id);
    m_idle.id.reset();
    ++m_idle.armed;
    m_idle.back = {};
    if (!reached || seconds <= 0)
        return true;
    if (m_owner.isEmpty() || m_refused)
        return false;
    m_idle.back = std::move(reached);
    m_idleSeconds = seconds;
    arm(m_idle, QStringLiteral("AddIdleWatch"), {QVariant::fromValue(qulonglong(seconds) * 1000)});
    return true;
}

void DBusIdle::arm(Watch &watch, const QString &method, const QVariantList &arguments)
{
    // Set on the owner itself, so that its number is never read as another
    // owner's.
    QDBusMessage call = QDBusMessage::createMethodCall(m_owner, MutterIdlePath, MutterIdleName, method);
    call.setArguments(arguments);
    call.setAutoStartService(false);
    const quint64 armed = ++watch.armed;
    const QString owner = m_owner;
    auto *w = new QDBusPendingCallWatcher(m_bus.asyncCall(call, WatchReplyTimeoutMs), this);
    connect(w, &QDBusPendingCallWatcher::finished, this, [this, &watch, armed, owner](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        const QVariantList args = reply.arguments();
        const bool set = reply.type() == QDBusMessage::ReplyMessage && !args.isEmpty() &&
                         args.first().metaType().id() == QMetaType::UInt;
        if (owner != m_owner)
            return; // the owner changed meanwhile, and the watch was set again or told
        if (armed != watch.armed || !watch.back) {
            if (set)
                remove(args.first().toUInt()); // no longer wanted
            return;
        }
        if (set) {
            watch.id = args.first().toUInt();
            return;
        }
        // A monitor that answers with an error refuses the watches; one that
        // did not answer in time (a shell busy drawing) may set them later.
        // Either way the idle time is read again now.
        if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.NoReply"))
            m_refused = true;
        tell(watch);
    });
}

void DBusIdle::remove(uint id)
{
    if (m_owner.isEmpty())
        return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(m_owner, MutterIdlePath, MutterIdleName, QStringLiteral("RemoveWatch"));
    call.setArguments({id});
    call.setAutoStartService(false);
    m_bus.asyncCall(call, DBusQuestion::ReplyTimeoutMs);
}

void DBusIdle::tell(Watch &watch)
{
    watch.id.reset();
    ++watch.armed;
    // From the event loop: the one told may set a watch again.
    if (std::function<void()> back = std::exchange(watch.back, {}))
        QTimer::singleShot(0, std::move(back));
}

void DBusIdle::ownerIs(const QString &owner)
{
    if (owner == m_owner)
        return;
    m_owner = owner;
    m_refused = false;
    // The watches were the old owner's. A new one is asked for the same;
    // without one the idle time must be read again.
    m_return.id.reset();
    if (m_return.back) {
        if (m_owner.isEmpty())
            tell(m_return);
        else
            arm(m_return, QStringLiteral("AddUserActiveWatch"), {});
    }
    m_idle.id.reset();
    if (m_idle.back) {
        if (m_owner.isEmpty())
            tell(m_idle);
        else
            arm(m_idle, QStringLiteral("AddIdleWatch"), {QVariant::fromValue(qulonglong(m_idleSeconds) * 1000)});
    }
}

void DBusIdle::watchFired(const QDBusMessage &signal)
{
    if (m_owner.isEmpty() || signal.service() != m_owner)
        return;
    const QVariantList args = signal.arguments();
    if (args.isEmpty() || args.first().metaType().id() != QMetaType::UInt)
        return;
    const uint id = args.first().toUInt();
    // A user-active watch fires once and is gone on the monitor's side; an
    // idle watch would fire at each idle time of its length, and is taken
    // away.
    if (m_return.id == id)
        tell(m_return);
    if (m_idle.id == id) {
        remove(id);
        tell(m_idle);
    }
}

DBusDoNotDisturb::DBusDoNotDisturb(const QDBusConnection &session, QObject *parent)
    : QObject(parent)
    , m_inhibited(session, QStringLiteral("org.freedesktop.Notifications"),
                  QStringLiteral("/org/freedesktop/Notifications"), Properties, QStringLiteral("Get"),
                  {QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Inhibited")}, BoolProperty, this)
    , m_banners(session, QStringLiteral("org.freedesktop.portal.Desktop"),
                QStringLiteral("/org/freedesktop/portal/desktop"), QStringLiteral("org.freedesktop.portal.Settings"),
                QStringLiteral("Read"),
                {QStringLiteral("org.gnome.desktop.notifications"), QStringLiteral("show-banners")}, PortalBool, this)
{}

std::optional<bool> DBusDoNotDisturb::doNotDisturb()
{
    // GNOME's notification service has no Inhibited: its do-not-disturb is
    // the setting that hides the banners, asked only while the first has no
    // answer.
    m_inhibited.ask();
    if (m_inhibited.answer())
        return m_inhibited.answer()->toBool();
    if (m_inhibited.waiting() && !m_banners.answer())
        return std::nullopt;
    m_banners.ask();
    if (m_banners.answer())
        return !m_banners.answer()->toBool();
    return std::nullopt;
}

DBusSessionLock::DBusSessionLock(const QDBusConnection &session, const QDBusConnection &system, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_system(system)
    , m_screenSaver(session, QStringLiteral("org.freedesktop.ScreenSaver"),
                    QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("org.freedesktop.ScreenSaver"),
                    QStringLiteral("GetActive"), {}, FirstArgument(QMetaType::Bool), this)
    // "auto" is the session of the asking process.
    , m_logind(system, QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1/session/auto"),
               Properties, QStringLiteral("Get"),
               {QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("LockedHint")}, BoolProperty, this)
{}

std::optional<bool> DBusSessionLock::sessionLocked()
{
    m_screenSaver.ask();
    m_logind.ask();
    m_told = answer();
    return m_told;
}

bool DBusSessionLock::watchChanges(std::function<void()> changed)
{
    const bool first = !m_changed;
    m_changed = std::move(changed);
    // Without either bus the answer is "cannot tell" for good: nothing to
    // watch, and nothing will change.
    if (!m_session.isConnected() && !m_system.isConnected())
        return true;
    if (!first)
        return true;
    const QString saverName = QStringLiteral("org.freedesktop.ScreenSaver");
    const QString logindName = QStringLiteral("org.freedesktop.login1");
    if (m_session.isConnected()) {
        m_session.connect(saverName, QStringLiteral("/org/freedesktop/ScreenSaver"), saverName,
                          QStringLiteral("ActiveChanged"), this, SLOT(mayHaveChanged()));
        auto *saver = new QDBusServiceWatcher(saverName, m_session, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(saver, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { mayHaveChanged(); });
    }
    if (m_system.isConnected()) {
        // Any session's properties: this one's object path is not known
        // ("auto" stands for it in calls only); a change elsewhere costs one
        // question more.
        m_system.connect(logindName, QString(), Properties, QStringLiteral("PropertiesChanged"),
                         {QStringLiteral("org.freedesktop.login1.Session")}, QString(), this,
                         SLOT(sessionPropertiesChanged(QDBusMessage)));
        auto *logind = new QDBusServiceWatcher(logindName, m_system, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(logind, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { mayHaveChanged(); });
    }
    m_screenSaver.setAnswered([this] { answered(); });
    m_logind.setAnswered([this] { answered(); });
    return true;
}

void DBusSessionLock::mayHaveChanged()
{
    m_screenSaver.askAgain();
    m_logind.askAgain();
}

void DBusSessionLock::sessionPropertiesChanged(const QDBusMessage &signal)
{
    // The bus may pass on other interfaces' changes where it does not match
    // the argument.
    const QVariantList args = signal.arguments();
    if (!args.isEmpty() && args.first().toString() == QStringLiteral("org.freedesktop.login1.Session"))
        mayHaveChanged();
}

void DBusSessionLock::answered()
{
    const std::optional<bool> now = answer();
    if (now == m_told || !m_changed)
        return;
    m_told = now;
    // From the event loop: the one told may ask again.
    QTimer::singleShot(0, this, [this] {
        if (m_changed)
            m_changed();
    });
}

std::optional<bool> DBusSessionLock::answer() const
{
    const auto &saver = m_screenSaver.answer();
    const auto &logind = m_logind.answer();
    if ((saver && saver->toBool()) || (logind && logind->toBool()))
        return true;
    if (saver || logind)
        return false;
    return std::nullopt;
}
