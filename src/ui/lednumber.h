#pragma once

#include <QString>

#include <array>

class QLabel;

// Shows a percentage (the run log's "0.0" text) on the main window's LED
// digits: imgLED[0] tens (empty below 10), imgLED[1] units, imgLED[3] tenths,
// each loaded from img/led/<digit>.gif. imgLED[2], the decimal point, is left
// as it is. A null entry is skipped.
void ShowLedNumber(const QString &value, const std::array<QLabel *, 4> &imgLED, const QString &programFolder);
