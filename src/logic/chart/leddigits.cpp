/*
 * Turns a percentage text into the three LED digit pictures and builds the path of each digit's
 * picture file.
 */
#include "leddigits.h"

#include "platform/datetext.h"

LedDigits LedDigitsFor(const QString &value)
{
    double v = DateText::ToDouble(value).value_or(0.0);
    // The check uses the rounded text, so 99.96, which formats as "100.0", also shows as 0.0.
    if (v < 0 || DateText::FormatOneDecimal(v).toDouble() >= 100.0)
        v = 0;
    const QString text = DateText::FormatOneDecimal(v); // "d.d" or "dd.d"
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    LedDigits out;
    // For "7.3" the point is at 1: no tens, units '7', tenths '3'. For "42.5" the point is at 2
    // and the tens is '4'.
    out.tens = point == 2 ? text.at(0) : QChar();
    out.units = text.at(point - 1);
    out.tenths = text.at(point + 1);
    return out;
}

QString LedPicturePath(const QString &programFolder, QChar digit)
{
    return programFolder + QStringLiteral("/img/led/") + digit + QStringLiteral(".gif");
}
