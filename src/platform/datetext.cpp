#include "datetext.h"

#include <cmath>
#include <limits>

namespace DateText {

QString DateTimeText(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy/M/d H:mm:ss"));
}

namespace {

// Reads a run of 1 to maxDigits digits at pos.
bool ReadNumber(const QString &t, qsizetype &pos, int maxDigits, int *value)
{
    int digits = 0;
    int v = 0;
    while (pos < t.size() && t.at(pos).isDigit() && t.at(pos).unicode() < 128 && digits < maxDigits) {
        v = v * 10 + (t.at(pos).unicode() - '0');
        ++pos;
        ++digits;
    }
    *value = v;
    return digits > 0;
}

bool Skip(const QString &t, qsizetype &pos, QChar c)
{
    if (pos < t.size() && t.at(pos) == c) {
        ++pos;
        return true;
    }
    return false;
}

} // namespace

std::optional<QDateTime> ParseDateTime(const QString &text)
{
    // A date with '/' or '-', then optionally a time with or without seconds
    // (and fractions), after a blank or ISO's 'T'. Read by hand: this runs
    // every second for the tray tip.
    const QString t = text.trimmed();
    qsizetype pos = 0;
    int year = 0, month = 0, day = 0;
    const qsizetype yearStart = pos;
    if (!ReadNumber(t, pos, 4, &year) || pos - yearStart != 4)
        return std::nullopt;
    if (pos >= t.size() || (t.at(pos) != QLatin1Char('/') && t.at(pos) != QLatin1Char('-')))
        return std::nullopt;
    ++pos;
    if (!ReadNumber(t, pos, 2, &month))
        return std::nullopt;
    if (pos >= t.size() || (t.at(pos) != QLatin1Char('/') && t.at(pos) != QLatin1Char('-')))
        return std::nullopt;
    ++pos;
    if (!ReadNumber(t, pos, 2, &day))
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    if (pos == t.size())
        return QDateTime(date, QTime(0, 0));

    if (t.at(pos) != QLatin1Char(' ') && t.at(pos) != QLatin1Char('T'))
        return std::nullopt;
    while (pos < t.size() && (t.at(pos) == QLatin1Char(' ') || t.at(pos) == QLatin1Char('T')))
        ++pos;
    int hour = 0, minute = 0, second = 0;
    if (!ReadNumber(t, pos, 2, &hour) || !Skip(t, pos, QLatin1Char(':')) || !ReadNumber(t, pos, 2, &minute))
        return std::nullopt;
    if (Skip(t, pos, QLatin1Char(':'))) {
        if (!ReadNumber(t, pos, 2, &second))
            return std::nullopt;
        if (Skip(t, pos, QLatin1Char('.'))) {
            int fraction = 0;
            if (!ReadNumber(t, pos, 9, &fraction))
                return std::nullopt;
        }
    }
    if (pos != t.size())
        return std::nullopt;
    const QTime time(hour, minute, second);
    if (!time.isValid())
        return std::nullopt;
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
