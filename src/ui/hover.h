#pragma once

#include <QDateTime>
#include <QString>

// Texts of the main window's pointer feedback.

// LabLink over the bare window.
QString WelcomeText();

// labTip over the bare window: the time of the next reminder, "hh:mm".
QString BareWindowHint(const QDateTime &nextReminder);

// labTip over a control, by its object name; a null text for controls that
// have no hint of their own.
QString ControlHint(const QString &objectName);
