/*
 * Reads and writes the settings table's keys in the ini store. Every call turns a key's section
 * and name into text and goes through Rwini, and the typed readers convert the stored text with
 * DateText, giving nothing when it does not convert. Compile-time checks hold each Int and Bool
 * key's installed value to a form its callers can fall back on. Typed calls assert that the key's
 * kind matches.
 */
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
    // The table's section and key names are ASCII literals, so Latin-1 decoding reads them
    // exactly.
    return QString::fromLatin1(s);
}

// The installed values of the user settings are their fallbacks: they must
// convert, and lie within their bounds.
constexpr bool InstalledIntSound(const SettingKey &key)
{
    // Empty text is rejected here because InstalledInt would turn it into 0, which could still
    // pass the bounds.
    if (key.installed[0] == '\0')
        return false;
    for (const char *c = key.installed; *c; ++c) {
        if (*c < '0' || *c > '9')
            return false;
    }
    // The digit check above keeps InstalledInt from folding other characters into the number. For
    // Delay, "5" gives 5, which lies within 1..546.
    return InstalledInt(key) >= key.low && InstalledInt(key) <= key.high;
}
constexpr bool InstalledBoolSound(const SettingKey &key)
{
    const std::string_view v(key.installed);
    // InstalledBool looks only at the first letter, so only these two exact words are accepted.
    return v == "True" || v == "False";
}
// A key given an unsound installed value fails the build here, not at run time.
static_assert(InstalledIntSound(Delay) && InstalledIntSound(Nexts) && InstalledIntSound(BreakMin) &&
              InstalledIntSound(Mubiao) && InstalledIntSound(MicroMin) && InstalledIntSound(MicroSec));
static_assert(InstalledBoolSound(Wstart) && InstalledBoolSound(Minop) && InstalledBoolSound(Autohide) &&
              InstalledBoolSound(FullWait) && InstalledBoolSound(DndWait) && InstalledBoolSound(CallWait) &&
              InstalledBoolSound(WarnBefore));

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
    // Q_ASSERT checks only in debug builds, so a wrong key kind in a release build still reads.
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
    // Date keys share the date-time parser.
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
    // Unlike ReadDateTime, this does not accept Date keys.
    Q_ASSERT(key.kind == SettingKind::DateTime);
    return Write(ini, key, DateText::DateTimeText(value));
}

} // namespace Settings
