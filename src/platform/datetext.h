#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Text forms of dates and numbers as the program stores and shows them, and
// the conversions back. A conversion that fails says so through its result;
// it never throws.
namespace DateText {

// The stored form of a date-time: "yyyy/M/d H:mm:ss".
QString DateTimeText(const QDateTime &t);
// Reads "yyyy/M/d H:mm:ss", "yyyy/M/d H:mm", "yyyy/M/d" and ISO 8601 dates
// and date-times (also with '-' and single-digit fields), the latter also in
// the basic form ("yyyyMMdd", "yyyyMMddTHHmmss") and with a zone ("Z",
// "+08:00", "+0800", "-05"). A time with a zone is converted to local time;
// every result is a local date-time.
std::optional<QDateTime> ParseDateTime(const QString &text);

// Second boundaries passed from a to b, on the local wall clock; negative
// when b is earlier.
qint64 SecondsBetween(const QDateTime &a, const QDateTime &b);
// Midnights passed from a to b; negative when b is earlier.
qint64 DaysBetween(const QDateTime &a, const QDateTime &b);

// "hh:mm:ss" of the magnitude of a count of seconds (hours wrap at 24).
QString FormatHms(qint64 seconds);
QString FormatHm(const QDateTime &t);      // "hh:mm"
QString FormatHmBlank(const QDateTime &t); // "hh mm"
// "0.0": one decimal, rounded half away from zero.
QString FormatOneDecimal(double v);

// The default text of a double: up to 15 significant digits.
QString DoubleText(double v);
QString BoolText(bool v); // "True" / "False"

// Text to number or flag. Surrounding blanks are allowed.
std::optional<qint32> ToInt32(const QString &text);
std::optional<double> ToDouble(const QString &text);
// "True"/"False" in any case, or a number (non-zero is true).
std::optional<bool> ToBool(const QString &text);

} // namespace DateText
