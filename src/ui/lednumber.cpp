#include "lednumber.h"

#include "art/faceart.h"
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
    else if (const qreal ratio = label->devicePixelRatioF(); ratio != 1 && digit.isDigit())
        // The data set's digits are drawn for 100 %; on a screen of another
        // ratio they are drawn for it, as the window's face is.
        label->setPixmap(QPixmap::fromImage(DrawLedDigit(digit.digitValue(), ratio)));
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
