#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class Rwini;

// What a setting's value is, and so how it is written and read back.
enum class SettingKind {
    Int,       // a whole number, held to the key's bounds where it is used
    Bool,      // "True" / "False"
    Number,    // a count of seconds or a percentage, written in the default text of a double
    DateTime,  // "yyyy/M/d H:mm:ss"
    Date,      // a feed's date, as the feed writes it
    Extension, // ".jpg", ".gif" or empty
    Word,      // one word of a fixed list, the installed one when another
};

// One key of config.ini. The installed value is what the installed file
// holds; for Int and Bool keys it is also what a user setting that is empty
// or does not convert falls back to.
struct SettingKey
{
    const char *section;
    const char *name;
    SettingKind kind;
    const char *installed;
    // Int keys: the range that keeps the arithmetic sound for hand-edited
    // values.
    qint32 low = 0;
    qint32 high = 0;
};

// The one table of settings: every key the program reads or writes, and
// nowhere else a section or key name.
namespace Settings {

// [basec], the user's choices in the settings dialog. A countdown of at most
// 546 minutes stays within the 16-bit run-time display, and an interval of
// at most 596523 hours keeps hours x 3600 within 32 bits.
inline constexpr SettingKey Delay{"basec", "delay", SettingKind::Int, "5", 1, 546};    // minutes on the chart
inline constexpr SettingKey Nexts{"basec", "nexts", SettingKind::Int, "1", 1, 596523}; // hours between reminders
inline constexpr SettingKey Wstart{"basec", "wstart", SettingKind::Bool, "False"};     // start with the system
inline constexpr SettingKey Minop{"basec", "minop", SettingKind::Bool, "True"};        // close to the tray
inline constexpr SettingKey Autohide{"basec", "autohide", SettingKind::Bool, "True"};  // reminder closes itself
// Reminders that respect the user: minutes away from keyboard and mouse that
// count as a rest (0: never), and whether a due reminder waits while another
// program is full screen or the desktop's do-not-disturb is on.
inline constexpr SettingKey BreakMin{"basec", "breakmin", SettingKind::Int, "5", 0, 1440};
inline constexpr SettingKey FullWait{"basec", "fullwait", SettingKind::Bool, "True"};
inline constexpr SettingKey DndWait{"basec", "dndwait", SettingKind::Bool, "True"};
// Whether a due reminder or micro-rest waits for the end of a call (the
// microphone or the camera in use, the screen shared).
inline constexpr SettingKey CallWait{"basec", "callwait", SettingKind::Bool, "True"};
// Minutes on the chart a day that count as a day of rest kept (the settings
// dialog offers 5, 10, 15 and 20).
inline constexpr SettingKey Mubiao{"basec", "mubiao", SettingKind::Int, "10", 5, 20};
// The language of the windows: "auto" (Chinese on a Chinese system, English
// elsewhere), "zh" or "en". Read at start: a change applies at the next one.
inline constexpr SettingKey Lang{"basec", "lang", SettingKind::Word, "auto"};
// Micro-rests: minutes of work between two short far gazes (0: none; the
// settings dialog offers 10, 15, 20 and 30), and the seconds of each (the
// dialog offers 20 and 30). Off unless the user turns them on.
inline constexpr SettingKey MicroMin{"basec", "micromin", SettingKind::Int, "0", 0, 1440};
inline constexpr SettingKey MicroSec{"basec", "microsec", SettingKind::Int, "20", 5, 120};
// A note in the corner a minute before each reminder, which offers to put it
// off five minutes. Off unless the user turns it on.
inline constexpr SettingKey WarnBefore{"basec", "warnbefore", SettingKind::Bool, "False"};

// [runtime], the usage statistic of the current counting period.
// The program's start and the chart's opening, the moments the two counts
// run from.
inline constexpr SettingKey StartTime{"runtime", "starttime", SettingKind::DateTime, "2013/1/1 0:00:00"};
inline constexpr SettingKey StartShow{"runtime", "startshow", SettingKind::DateTime, "2013/1/1 0:00:00"};
inline constexpr SettingKey UseTime{"runtime", "usetime", SettingKind::Number, "0"};   // seconds on the chart
inline constexpr SettingKey AllTime{"runtime", "alltime", SettingKind::Number, "0"};   // seconds the program ran
inline constexpr SettingKey Baifenbi{"runtime", "baifenbi", SettingKind::Number, "0"}; // chart time in run time, %

// [runlog], the feed: last download, date of the last feed seen, and the
// extensions of its two downloaded pictures.
inline constexpr SettingKey DownData{"runlog", "downdata", SettingKind::DateTime, "2013/1/1 0:00:00"};
inline constexpr SettingKey NewData{"runlog", "newdata", SettingKind::Date, "2013/1/1"};
inline constexpr SettingKey NewsImgType{"runlog", "newsimgtype", SettingKind::Extension, ""};
inline constexpr SettingKey AdImgType{"runlog", "adimgtype", SettingKind::Extension, ""};

// [remind], the reminders' own state: the end of the pause the user chose in
// the tray menu; a moment past means no pause.
inline constexpr SettingKey PauseUntil{"remind", "pauseuntil", SettingKind::DateTime, "2013/1/1 0:00:00"};

inline constexpr std::array<const SettingKey *, 24> All{
    &Delay,   &Nexts,    &Wstart,   &Minop,    &Autohide,    &BreakMin,  &FullWait, &DndWait,  &CallWait,
    &Mubiao,  &MicroMin, &MicroSec, &WarnBefore, &Lang,     &StartTime,   &StartShow, &UseTime,
    &AllTime, &Baifenbi, &DownData, &NewData,  &NewsImgType, &AdImgType, &PauseUntil,
};

// The installed value of an Int key (plain digits) or a Bool key.
constexpr qint32 InstalledInt(const SettingKey &key)
{
    qint32 n = 0;
    for (const char *c = key.installed; *c; ++c)
        n = n * 10 + (*c - '0');
    return n;
}
constexpr bool InstalledBool(const SettingKey &key)
{
    return key.installed[0] == 'T';
}

// The stored text. A missing or empty value reads as empty, and a missing
// key is added to the file with an empty value (the store writes back the
// default it is given, and the table gives none).
QString Read(Rwini &ini, const SettingKey &key);
// The stored text of a key that older files lack: empty when missing, and
// the file is left without it.
QString Peek(Rwini &ini, const SettingKey &key);
// Nothing when the stored text does not convert to the key's kind.
std::optional<qint32> ReadInt(Rwini &ini, const SettingKey &key);
std::optional<bool> ReadBool(Rwini &ini, const SettingKey &key);
std::optional<double> ReadNumber(Rwini &ini, const SettingKey &key);
std::optional<QDateTime> ReadDateTime(Rwini &ini, const SettingKey &key); // DateTime and Date keys

// False when the value could not be saved (see Rwini::WriteIni).
bool Write(Rwini &ini, const SettingKey &key, const QString &text);
bool WriteInt(Rwini &ini, const SettingKey &key, qint32 value);
bool WriteBool(Rwini &ini, const SettingKey &key, bool value);
bool WriteNumber(Rwini &ini, const SettingKey &key, double value);
bool WriteDateTime(Rwini &ini, const SettingKey &key, const QDateTime &value);

} // namespace Settings
