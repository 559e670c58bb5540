#include "settings.h"

#include "platform/datetext.h"
#include "state/appstate.h"
#include "state/language.h"
#include "state/rwini.h"

#include <algorithm>
#include <string_view>

namespace Settings {
namespace {

QString Text(const char *s)
{
    return QString::fromLatin1(s);
}

// The installed values of the user settings are their fallbacks: they must
// convert, and lie within their bounds.
constexpr bool InstalledIntSound(const SettingKey &key)
{
    if (key.installed[0] == '\0')
        return false;
    for (const char *c = key.installed; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
    }
    return InstalledInt(key) >= key.low && InstalledInt(key) <= key.high;
}
constexpr bool InstalledBoolSound(const SettingKey &key)
{
    const std::string_view v(key.installed);
    return v == "True" || v == "False";
}
static_assert(InstalledIntSound(Delay) && InstalledIntSound(Nexts) && InstalledIntSound(BreakMin) &&
              InstalledIntSound(Mubiao) && InstalledIntSound(MicroMin) && InstalledIntSound(MicroSec));
static_assert(InstalledBoolSound(Wstart) && InstalledBoolSound(Minop) && InstalledBoolSound(Autohide) &&
              InstalledBoolSound(FullWait) && InstalledBoolSound(DndWait));

} // namespace

QString Read(Rwini &ini, const SettingKey &key)
{
    // A missing key is written back empty, not with its installed value: the
    // fallback is the reader's, in memory, and the file keeps what the user
    // left in it.
    return ini.ReadIni(Text(key.section), Text(key.name), QString());
}

QString Peek(Rwini &ini, const SettingKey &key)
{
    return ini.PeekIni(Text(key.section), Text(key.name));
}

std::optional<qint32> ReadInt(Rwini &ini, const SettingKey &key)
{
    Q_ASSERT(key.kind == SettingKind::Int);
    return DateText::ToInt32(Read(ini, key));
}

std::optional<bool> ReadBool(Rwini &ini, const SettingKey &key)
{
    Q_ASSERT(key.kind == SettingKind::Bool);
    return DateText::ToBool(Read(ini, key));
}

std::optional<double> ReadNumber(Rwini &ini, const SettingKey &key)
{
    Q_ASSERT(key.kind == SettingKind::Number);
    return DateText::ToDouble(Read(ini, key));
}

std::optional<QDateTime> ReadDateTime(Rwini &ini, const SettingKey &key)
{
    Q_ASSERT(key.kind == SettingKind::DateTime || key.kind == SettingKind::Date);
    return DateText::ParseDateTime(Read(ini, key));
}

bool Write(Rwini &ini, const SettingKey &key, const QString &text)
{
    return ini.WriteIni(Text(key.section), Text(key.name), text);
}

bool WriteInt(Rwini &ini, const SettingKey &key, qint32 value)
{
    Q_ASSERT(key.kind == SettingKind::Int);
    return Write(ini, key, QString::number(value));
}

bool WriteBool(Rwini &ini, const SettingKey &key, bool value)
{
    Q_ASSERT(key.kind == SettingKind::Bool);
    return Write(ini, key, DateText::BoolText(value));
}

bool WriteNumber(Rwini &ini, const SettingKey &key, double value)
{
    Q_ASSERT(key.kind == SettingKind::Number);
    return Write(ini, key, DateText::DoubleText(value));
}

bool WriteDateTime(Rwini &ini, const SettingKey &key, const QDateTime &value)
{
    Q_ASSERT(key.kind == SettingKind::DateTime);
    return Write(ini, key, DateText::DateTimeText(value));
}

} // namespace Settings

QStringList LoadUserSettings(Rwini &ini, AppState &state)
{
    QStringList fellBack;
    // Keys added later are read without adding them to the file.
    auto text = [&](const SettingKey &key, bool later) {
        return later ? Settings::Peek(ini, key) : Settings::Read(ini, key);
    };
    auto readInt = [&](const SettingKey &key, bool later = false) {
        const QString stored = text(key, later);
        const auto v = DateText::ToInt32(stored);
        if (!v) {
            if (!later || !stored.isEmpty())
                fellBack << QString::fromLatin1(key.name);
            return Settings::InstalledInt(key);
        }
        return std::clamp(*v, key.low, key.high);
    };
    auto readBool = [&](const SettingKey &key, bool later = false) {
        const QString stored = text(key, later);
        const auto v = DateText::ToBool(stored);
        if (!v) {
            if (!later || !stored.isEmpty())
                fellBack << QString::fromLatin1(key.name);
            return Settings::InstalledBool(key);
        }
        return *v;
    };
    state.DelayMinutes = readInt(Settings::Delay);
    state.RemindHours = readInt(Settings::Nexts);
    state.AutoStart = readBool(Settings::Wstart);
    state.MinimizeToTray = readBool(Settings::Minop);
    state.AutoHidePopup = readBool(Settings::Autohide);
    state.BreakMinutes = readInt(Settings::BreakMin, true);
    state.WaitFullScreen = readBool(Settings::FullWait, true);
    state.WaitDoNotDisturb = readBool(Settings::DndWait, true);
    state.GoalMinutes = readInt(Settings::Mubiao, true);
    state.MicroMinutes = readInt(Settings::MicroMin, true);
    state.MicroSeconds = readInt(Settings::MicroSec, true);
    const QString lang = Settings::Peek(ini, Settings::Lang).trimmed().toLower();
    if (LanguageSettings.contains(lang)) {
        state.Language = lang;
    } else {
        if (!lang.isEmpty())
            fellBack << QString::fromLatin1(Settings::Lang.name);
        state.Language = QString::fromLatin1(Settings::Lang.installed);
    }
    return fellBack;
}
