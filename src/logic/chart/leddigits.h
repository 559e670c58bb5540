#pragma once

#include <QChar>
#include <QString>

// The three digit pictures of the LED percentage on the main window: tens
// (none below 10), units and tenths; the decimal point between them never
// changes.
struct LedDigits
{
    QChar tens; // null: no picture
    QChar units;
    QChar tenths;

    friend bool operator==(const LedDigits &, const LedDigits &) = default;
};

// The digits for a percentage given as text, normally the run log's "0.0"
// text. The value is shown rounded to one decimal; a text that is not a
// number or is negative shows as 0.0, and one that rounds to 100.0 or more
// shows as 0.0 too, as the run log starts a new period at 100 %.
LedDigits LedDigitsFor(const QString &value);

// Path of the picture of one digit ('0' to '9') in the program folder.
QString LedPicturePath(const QString &programFolder, QChar digit);
