// Dates and numbers are read from the settings file and the feed, which may
// hold anything. The input is read as UTF-8 text; its first eight bytes are
// also a count of seconds for the clock text.
#include "fuzzsupport.h"

#include "platform/datetext.h"

#include <QRegularExpression>
#include <QString>

#include <cmath>
#include <cstring>
#include <ctime>

using FuzzSupport::Check;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::SilenceQt();
    // A clock without daylight saving: a date-time read in a hole of the
    // local clock has no text of its own to compare with.
    qputenv("TZ", "UTC");
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    if (const auto t = DateText::ParseDateTime(text)) {
        Check(t->isValid(), "a date was read as an invalid date-time");
        // The stored form holds years of four digits; a zone can push the
        // local time out of them.
        const int year = t->date().year();
        if (year >= 1 && year <= 9999) {
            const QString stored = DateText::DateTimeText(*t);
            const auto again = DateText::ParseDateTime(stored);
            Check(again.has_value(), "the stored form of a date read could not be read");
            Check(again->toSecsSinceEpoch() == t->toSecsSinceEpoch(), "the stored form of a date read is another date");
        }
    }

    if (const auto i = DateText::ToInt32(text)) {
        const auto d = DateText::ToDouble(text);
        Check(d.has_value(), "a number read as an integer could not be read");
        Check(std::abs(*d - double(*i)) <= 0.5, "an integer read is not the nearest to the number");
    }
    DateText::ToBool(text);

    qint64 seconds = 0;
    std::memcpy(&seconds, data, std::min(size, sizeof seconds));
    const QString hms = DateText::FormatHms(seconds);
    static const QRegularExpression shape(QStringLiteral("^([0-9]{2}):([0-9]{2}):([0-9]{2})$"));
    const auto m = shape.match(hms);
    Check(m.hasMatch(), "the clock text is not hh:mm:ss");
    const quint64 magnitude = seconds < 0 ? 0 - quint64(seconds) : quint64(seconds);
    const int h = m.captured(1).toInt(), min = m.captured(2).toInt(), s = m.captured(3).toInt();
    Check(h < 24 && min < 60 && s < 60, "a clock field is out of range");
    Check(quint64(h * 3600 + min * 60 + s) == magnitude % 86400, "the clock text is not the count of seconds");
    return 0;
}
