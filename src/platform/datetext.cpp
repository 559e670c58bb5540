#include "datetext.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace DateText {

QString DateTimeText(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy/M/d H:mm:ss"));
}

std::optional<QDateTime> ParseDateTime(const QString &text)
{
    // Date part with '/' or '-', then optionally a time with or without
    // seconds, separated by a blank or ISO's 'T'.
    static const QRegularExpression re(QStringLiteral(
        R"(^\s*(\d{4})[/-](\d{1,2})[/-](\d{1,2})(?:[ T]+(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.\d+)?)?)?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0, 0);
    if (m.hasCaptured(4)) {
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.hasCaptured(6) ? m.captured(6).toInt() : 0);
        if (!time.isValid())
            return std::nullopt;
    }
    return QDateTime(date, time);
}

qint64 SecondsBetween(const QDateTime &a, const QDateTime &b)
{
    // Wall-clock difference: a daylight-saving shift does not add or lose an hour.
    const qint64 days = a.date().daysTo(b.date());
    const qint64 secsA = a.time().msecsSinceStartOfDay() / 1000;
    const qint64 secsB = b.time().msecsSinceStartOfDay() / 1000;
    return days * 86400 + (secsB - secsA);
}

qint64 DaysBetween(const QDateTime &a, const QDateTime &b)
{
    return a.date().daysTo(b.date());
}

QString FormatHms(qint64 seconds)
{
    qint64 s = seconds < 0 ? -seconds : seconds;
    s %= 86400;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString FormatHm(const QDateTime &t)
{
    return t.toString(QStringLiteral("HH:mm"));
}

QString FormatHmBlank(const QDateTime &t)
{
    return t.toString(QStringLiteral("HH mm"));
}

QString FormatOneDecimal(double v)
{
    const double r = std::round(v * 10.0) / 10.0;
    QString s = QString::number(r, 'f', 1);
    if (s == QLatin1String("-0.0"))
        s = QStringLiteral("0.0");
    return s;
}

QString DoubleText(double v)
{
    if (v == 0.0)
        return QStringLiteral("0");
    return QString::number(v, 'g', 15);
}

QString BoolText(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

std::optional<double> ToDouble(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<qint32> ToInt32(const QString &text)
{
    const auto d = ToDouble(text);
    if (!d)
        return std::nullopt;
    // Halves go to the even neighbour, as the stored files were written by a
    // runtime that rounds so.
    const double r = std::nearbyint(*d);
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(r);
}

std::optional<bool> ToBool(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    const auto d = ToDouble(t);
    if (!d)
        return std::nullopt;
    return *d != 0.0;
}

} // namespace DateText
