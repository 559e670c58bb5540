#include "datetext.h"

#include <QTimeZone>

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

bool IsDigitAt(const QString &t, qsizetype pos)
{
    return pos < t.size() && t.at(pos).unicode() >= '0' && t.at(pos).unicode() <= '9';
}

// Reads exactly `digits` digits at pos.
bool ReadFixed(const QString &t, qsizetype &pos, int digits, int *value)
{
    const qsizetype start = pos;
    return ReadNumber(t, pos, digits, value) && pos - start == digits;
}

bool IsDateSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('-');
}

// A fraction of a second after '.', read and dropped.
bool SkipFraction(const QString &t, qsizetype &pos)
{
    int fraction = 0;
    return !Skip(t, pos, QLatin1Char('.')) || ReadNumber(t, pos, 9, &fraction);
}

// ISO 8601's zone designator at pos, if any: "Z", or a sign and hours with
// or without minutes ("+08", "+0800", "+08:00"). Its offset from UTC in
// seconds goes to *offset; no zone leaves it empty. False for anything else,
// including offsets no zone has (beyond 14 hours, or 60 minutes or more).
bool ReadZone(const QString &t, qsizetype &pos, std::optional<int> *offset)
{
    if (pos == t.size())
        return true;
    if (Skip(t, pos, QLatin1Char('Z'))) {
        *offset = 0;
        return true;
    }
    const QChar sign = t.at(pos);
    if (sign != QLatin1Char('+') && sign != QLatin1Char('-'))
        return false;
    ++pos;
    int hours = 0, minutes = 0;
    if (!ReadFixed(t, pos, 2, &hours))
        return false;
    if (Skip(t, pos, QLatin1Char(':'))) {
        if (!ReadFixed(t, pos, 2, &minutes))
            return false;
    } else if (IsDigitAt(t, pos) && !ReadFixed(t, pos, 2, &minutes)) {
        return false;
    }
    if (minutes >= 60 || hours * 60 + minutes > 14 * 60)
        return false;
    const int seconds = (hours * 60 + minutes) * 60;
    *offset = sign == QLatin1Char('-') ? -seconds : seconds;
    return true;
}

// A date-time read in the given zone, shown on the local clock like the
// forms without a zone.
std::optional<QDateTime> Combine(QDate date, QTime time, std::optional<int> offset)
{
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    if (!offset)
        return QDateTime(date, time);
    return QDateTime(date, time, QTimeZone(*offset)).toLocalTime();
}

// ISO 8601's basic form: "yyyyMMdd", optionally followed by 'T', "HHmm" or
// "HHmmss" (with a fraction) and a zone. pos stands after the year.
std::optional<QDateTime> ParseBasic(const QString &t, qsizetype pos, int year)
{
    int month = 0, day = 0;
    if (!ReadFixed(t, pos, 2, &month) || !ReadFixed(t, pos, 2, &day))
        return std::nullopt;
    const QDate date(year, month, day);
    if (pos == t.size())
        return date.isValid() ? std::optional(QDateTime(date, QTime(0, 0))) : std::nullopt;
    if (!Skip(t, pos, QLatin1Char('T')))
        return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    if (!ReadFixed(t, pos, 2, &hour) || !ReadFixed(t, pos, 2, &minute))
        return std::nullopt;
    if (IsDigitAt(t, pos) && (!ReadFixed(t, pos, 2, &second) || !SkipFraction(t, pos)))
        return std::nullopt;
    std::optional<int> offset;
    if (!ReadZone(t, pos, &offset) || pos != t.size())
        return std::nullopt;
    return Combine(date, QTime(hour, minute, second), offset);
}

} // namespace

std::optional<QDateTime> ParseDateTime(const QString &text)
{
    // A date with '/' or '-', then optionally a time with or without seconds
    // (and fractions), after a blank or ISO's 'T', and ISO's zone; or ISO's
    // basic form without separators. Read by hand: this runs every second
    // for the tray tip.
    const QString t = text.trimmed();
    qsizetype pos = 0;
    int year = 0, month = 0, day = 0;
    if (!ReadFixed(t, pos, 4, &year))
        return std::nullopt;
    if (IsDigitAt(t, pos))
        return ParseBasic(t, pos, year);
    if (pos >= t.size() || !IsDateSeparator(t.at(pos)))
        return std::nullopt;
    ++pos;
    if (!ReadNumber(t, pos, 2, &month))
        return std::nullopt;
    if (pos >= t.size() || !IsDateSeparator(t.at(pos)))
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
    if (Skip(t, pos, QLatin1Char(':')) && (!ReadNumber(t, pos, 2, &second) || !SkipFraction(t, pos)))
        return std::nullopt;
    std::optional<int> offset;
    if (!ReadZone(t, pos, &offset) || pos != t.size())
        return std::nullopt;
    return Combine(date, QTime(hour, minute, second), offset);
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
    // The remainder first: negating the smallest qint64 would overflow.
    qint64 s = seconds % 86400;
    if (s < 0)
        s = -s;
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
