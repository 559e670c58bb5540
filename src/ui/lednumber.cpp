#include "lednumber.h"

#include "logic/chart/leddigits.h"

#include <QLabel>
#include <QPixmap>

namespace {

void ShowDigit(QLabel *label, QChar digit, const QString &programFolder)
{
    if (!label)
        return;
    if (digit.isNull())
        label->clear();
    else
        label->setPixmap(QPixmap(LedPicturePath(programFolder, digit)));
}

} // namespace

void ShowLedNumber(const QString &value, const std::array<QLabel *, 4> &imgLED, const QString &programFolder)
{
    const LedDigits d = LedDigitsFor(value);
    ShowDigit(imgLED[0], d.tens, programFolder);
    ShowDigit(imgLED[1], d.units, programFolder);
    ShowDigit(imgLED[3], d.tenths, programFolder);
}
