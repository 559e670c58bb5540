#include "remindwarning.h"

#include <algorithm>

RemindWarning::Step RemindWarning::at(const Situation &now)
{
    // A reminder further away than the lead is another one to warn of.
    if (now.secondsToDue > LeadSeconds)
        m_warned = false;
    const bool wanted = now.enabled && !now.held && now.secondsToDue > 0 && now.secondsToDue <= LeadSeconds;
    if (m_shown && !wanted) {
        m_shown = false;
        return Step::Close;
    }
    if (!m_shown && wanted && !m_warned && now.secondsToDue >= ShortestSeconds) {
        m_shown = m_warned = true;
        return Step::Show;
    }
    return Step::None;
}

qint64 RemindWarning::secondsToWake(const Situation &now) const
{
    if (m_shown)
        return std::max<qint64>(0, now.secondsToDue);
    if (!now.enabled || now.held || now.secondsToDue < 0)
        return -1;
    if (now.secondsToDue > LeadSeconds)
        return now.secondsToDue - LeadSeconds;
    return -1; // within the lead: warned already, or too late to
}
