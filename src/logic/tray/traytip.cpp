/*
 * Builds the tray tooltip text. A holding pause wins over a waiting reminder, which wins over the
 * usual next-reminder tip. ReminderTipWriter caches only the usual tip and rebuilds it when the
 * named minute or the offset changes. Pause and wait tips are made again on each call.
 */
#include "traytip.h"

#include "platform/datetext.h"
#include "state/product.h"

#include <QCoreApplication>

QString NextReminderTip(const QDateTime &next)
{
    if (!next.isValid())
        return ProductName();
    return ProductName() + QCoreApplication::translate("ReminderTip", " - 下次提醒：") + DateText::FormatHm(next);
}

QString ReminderTip(const QDateTime &next, const RemindDecision &decision, const QDateTime &pausedUntil,
                    const QDateTime &now)
{
    if (PauseHolds(pausedUntil, now)) {
        // These are calendar days between the dates, not 24-hour spans, so a pause ending at 01:00
        // after midnight reads 明天. On the same day no date is named, and a single space joins the
        // time.
        const qint64 days = now.date().daysTo(pausedUntil.date());
        QString day;
        if (days == 1)
            day = QCoreApplication::translate("ReminderTip", "明天 ");
        else if (days > 1)
            day = pausedUntil.toString(QCoreApplication::translate("ReminderTip", "M月d日 "));
        return ProductName() + QCoreApplication::translate("ReminderTip", " - 提醒暂停到") +
               (day.isEmpty() ? QStringLiteral(" ") : day) + DateText::FormatHm(pausedUntil);
    }
    if (decision.action == RemindAction::Wait) {
        switch (decision.reason) {
        case WaitReason::InCall:
            return ProductName() + QCoreApplication::translate("ReminderTip", " - 通话中，结束后提醒");
        case WaitReason::FullScreen:
            return ProductName() + QCoreApplication::translate("ReminderTip", " - 全屏窗口退出后提醒");
        case WaitReason::DoNotDisturb:
            return ProductName() + QCoreApplication::translate("ReminderTip", " - 免打扰结束后提醒");
        case WaitReason::Away:
            return ProductName() + QCoreApplication::translate("ReminderTip", " - 等你回来再提醒");
        default:
            break;
        }
    }
    return NextReminderTip(next);
}

QString ReminderTipWriter::tipFor(const QDateTime &next, const RemindDecision &decision, const QDateTime &pausedUntil,
                                  const QDateTime &now)
{
    if (PauseHolds(pausedUntil, now) || decision.action == RemindAction::Wait)
        return ReminderTip(next, decision, pausedUntil, now);
    // The minute since the epoch, counted down for times before it.
    const qint64 ms = next.isValid() ? next.toMSecsSinceEpoch() : 0;
    // This is floor division, so instants before the epoch fall into the earlier minute. With ms
    // -1 the quotient is 0 and the remainder -1, giving minute -1.
    const qint64 minute = ms / 60000 - (ms % 60000 < 0 ? 1 : 0);
    // A null m_text means no tip has been made yet. The offset is compared too, since the same
    // instant at another UTC offset shows another hour.
    if (m_text.isNull() || m_next.isValid() != next.isValid() || m_nextMinute != minute ||
        m_next.offsetFromUtc() != next.offsetFromUtc()) {
        m_next = next;
        m_nextMinute = minute;
        m_text = NextReminderTip(next);
    }
    return m_text;
}
