#pragma once

#include <QColor>
#include <QString>

// Texts and colours of the main window's pointer feedback.

// LabLink over the bare window.
QString WelcomeText();

// The link look of headlines and the picture caption (0x8C54C7 as BGR).
inline const QColor LinkLookColour(199, 84, 140);

// labTip over the bare window: the time of the next reminder, "hh:mm".
QString BareWindowHint(const QString &nextRemindTime);

// labTip over a control, by its object name; a null text for controls that
// have no hint of their own.
QString ControlHint(const QString &objectName);
