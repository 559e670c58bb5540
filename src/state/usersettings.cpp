/*
 * Reads the settings dialog's values from an ini file into one UserSettings, and writes them back.
 * Loading turns each stored text into a value. Text that does not convert takes the installed
 * value, and an integer is clamped to its key's bounds. The names of keys that fell back are
 * collected and returned. Saving writes every key and reports whether all the writes succeeded.
 */
#include "usersettings.h"

#include "platform/datetext.h"
#include "state/language.h"
#include "state/rwini.h"

#include <algorithm>

QStringList LoadUserSettings(Rwini &ini, UserSettings &settings)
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
            // A later key that is missing or empty comes back as empty text and falls back
            // silently. A non-empty value that does not convert is reported, as is any failed
            // value of an original key. For example, an empty mubiao is not listed, but a delay of
            // "abc" is.
            if (!later || !stored.isEmpty())
                fellBack << QString::fromLatin1(key.name);
            return Settings::InstalledInt(key);
        }
        // An integer that converts but lies outside the key's bounds is not reported; it takes the
        // nearer bound, so a value above key.high becomes key.high.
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
    settings.DelayMinutes = readInt(Settings::Delay);
    settings.RemindHours = readInt(Settings::Nexts);
    settings.AutoStart = readBool(Settings::Wstart);
    settings.MinimizeToTray = readBool(Settings::Minop);
    settings.AutoHidePopup = readBool(Settings::Autohide);
    settings.BreakMinutes = readInt(Settings::BreakMin, true);
    settings.WaitFullScreen = readBool(Settings::FullWait, true);
    settings.WaitDoNotDisturb = readBool(Settings::DndWait, true);
    settings.WaitInCall = readBool(Settings::CallWait, true);
    settings.GoalMinutes = readInt(Settings::Mubiao, true);
    settings.MicroMinutes = readInt(Settings::MicroMin, true);
    settings.MicroSeconds = readInt(Settings::MicroSec, true);
    settings.WarnBeforeRemind = readBool(Settings::WarnBefore, true);
    // The language is trimmed and lowercased before it is compared, so " ZH " is compared as "zh".
    const QString lang = Settings::Peek(ini, Settings::Lang).trimmed().toLower();
    if (LanguageSettings.contains(lang)) {
        settings.Language = lang;
    } else {
        // As with the other later keys, an empty language falls back without a report; only
        // unknown non-empty text is listed.
        if (!lang.isEmpty())
            fellBack << QString::fromLatin1(Settings::Lang.name);
        settings.Language = QString::fromLatin1(Settings::Lang.installed);
    }
    return fellBack;
}

bool SaveUserSettings(Rwini &ini, const UserSettings &settings)
{
    bool saved = true;
    // A failed write does not stop the rest, so every key is still attempted and saved stays false
    // once any write has failed.
    auto done = [&saved](bool ok) { saved = saved && ok; };
    done(Settings::WriteInt(ini, Settings::Delay, settings.DelayMinutes));
    done(Settings::WriteInt(ini, Settings::Nexts, settings.RemindHours));
    done(Settings::WriteBool(ini, Settings::Wstart, settings.AutoStart));
    done(Settings::WriteBool(ini, Settings::Minop, settings.MinimizeToTray));
    done(Settings::WriteBool(ini, Settings::Autohide, settings.AutoHidePopup));
    done(Settings::WriteInt(ini, Settings::BreakMin, settings.BreakMinutes));
    done(Settings::WriteBool(ini, Settings::FullWait, settings.WaitFullScreen));
    done(Settings::WriteBool(ini, Settings::DndWait, settings.WaitDoNotDisturb));
    done(Settings::WriteBool(ini, Settings::CallWait, settings.WaitInCall));
    done(Settings::WriteInt(ini, Settings::Mubiao, settings.GoalMinutes));
    done(Settings::WriteInt(ini, Settings::MicroMin, settings.MicroMinutes));
    done(Settings::WriteInt(ini, Settings::MicroSec, settings.MicroSeconds));
    done(Settings::WriteBool(ini, Settings::WarnBefore, settings.WarnBeforeRemind));
    done(Settings::Write(ini, Settings::Lang, settings.Language));
    return saved;
}
