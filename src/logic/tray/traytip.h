#pragma once

#include "logic/remind/reminddecision.h"

#include <QDateTime>
#include <QString>

// Where the tray tip is written.

// The usual tip, naming the next reminder's time
// ("Quellmor电脑版 - 下次提醒：14:05"); the bare product name when there is
// no next reminder.
QString NextReminderTip(const QDateTime &next);

// The tip for one tick: while paused, until when; while a due reminder
// waits, why; otherwise the usual one. At most TrayTipMaxLength characters.
QString ReminderTip(const QDateTime &next, const RemindDecision &decision, const QDateTime &pausedUntil,
                    const QDateTime &now);

// The tip made at every wake: the usual one is made again only when the
// next reminder's time moves to another minute (the tip names minutes).
class ReminderTipWriter
{
public:
    QString tipFor(const QDateTime &next, const RemindDecision &decision, const QDateTime &pausedUntil,
                   const QDateTime &now);

private:
    QDateTime m_next;
    qint64 m_nextMinute = 0;
    QString m_text;
};
