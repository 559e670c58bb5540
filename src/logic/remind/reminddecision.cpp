#include "reminddecision.h"

#include "logic/remind/remindclock.h"
#include "platform/datetext.h"

#include <QCoreApplication>

namespace {

bool Resting(const RemindSituation &s, const RemindRules &rules)
{
    if (rules.breakSeconds <= 0)
        return false;
    if (s.absentSeconds >= rules.breakSeconds)
        return true;
    return s.idleSeconds && *s.idleSeconds >= rules.breakSeconds && s.fullScreen != true;
}

WaitReason WhyWait(const RemindSituation &s, const RemindRules &rules)
{
    if (PauseHolds(s.pausedUntil, s.now))
        return WaitReason::Paused;
    if (s.settingsOpen)
        return WaitReason::SettingsOpen;
    if (rules.waitFullScreen && s.fullScreen == true)
        return WaitReason::FullScreen;
    if (rules.waitDoNotDisturb && s.doNotDisturb == true)
        return WaitReason::DoNotDisturb;
    if (rules.breakSeconds > 0 && s.idleSeconds && *s.idleSeconds >= AwayWaitSeconds)
        return WaitReason::Away;
    return WaitReason::None;
}

QString Product()
{
    return QCoreApplication::translate("ReminderTip", "Quellmor电脑版");
}

} // namespace

QDateTime PauseEnd(RemindPause pause, const QDateTime &now)
{
    switch (pause) {
    case RemindPause::HalfHour:
        return now.addSecs(30 * 60);
    case RemindPause::OneHour:
        return now.addSecs(60 * 60);
    case RemindPause::TwoHours:
        return now.addSecs(2 * 60 * 60);
    case RemindPause::UntilTomorrow:
        break;
    }
    return QDateTime(now.date().addDays(1), QTime(0, 0), now.timeSpec());
}

QDateTime StoredPauseEnd(const std::optional<QDateTime> &stored, const QDateTime &now)
{
    if (!stored || !PauseHolds(*stored, now))
        return {};
    // Midnight is at most a day away (25 hours across a change of clocks).
    if (now.secsTo(*stored) > 25 * 3600)
        return {};
    return *stored;
}

bool PauseHolds(const QDateTime &pausedUntil, const QDateTime &now)
{
    return pausedUntil.isValid() && now < pausedUntil;
}

RemindDecision DecideReminder(const RemindSituation &situation, const RemindRules &rules)
{
    if (Resting(situation, rules))
        return {RemindAction::StartAgain, WaitReason::None};
    if (!situation.due)
        return {RemindAction::Count, WaitReason::None};
    const WaitReason reason = WhyWait(situation, rules);
    if (reason != WaitReason::None)
        return {RemindAction::Wait, reason};
    return {RemindAction::Show, WaitReason::None};
}

QString RemindTip(const QString &nextRemindTime, const RemindDecision &decision, const QDateTime &pausedUntil,
                  const QDateTime &now)
{
    if (PauseHolds(pausedUntil, now)) {
        const qint64 days = now.date().daysTo(pausedUntil.date());
        QString day;
        if (days == 1)
            day = QCoreApplication::translate("ReminderTip", "明天 ");
        else if (days > 1)
            day = pausedUntil.toString(QCoreApplication::translate("ReminderTip", "M月d日 "));
        return Product() + QCoreApplication::translate("ReminderTip", " - 提醒暂停到") +
               (day.isEmpty() ? QStringLiteral(" ") : day) + DateText::FormatHm(pausedUntil);
    }
    if (decision.action == RemindAction::Wait) {
        switch (decision.reason) {
        case WaitReason::FullScreen:
            return Product() + QCoreApplication::translate("ReminderTip", " - 全屏窗口退出后提醒");
        case WaitReason::DoNotDisturb:
            return Product() + QCoreApplication::translate("ReminderTip", " - 免打扰结束后提醒");
        case WaitReason::Away:
            return Product() + QCoreApplication::translate("ReminderTip", " - 等你回来再提醒");
        default:
            break;
        }
    }
    return RemindTipText(nextRemindTime);
}
