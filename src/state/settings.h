#pragma once

#include "state/appstate.h"

class Rwini;

// The installed defaults, taken by a setting that is empty or does not convert.
namespace SettingDefaults {
constexpr qint32 Delay = 5;
constexpr qint32 Nexts = 1;
constexpr bool Wstart = false;
constexpr bool Minop = true;
constexpr bool Autohide = true;
// Bounds that keep the arithmetic sound for hand-edited values: a countdown
// of at most 546 minutes stays within the 16-bit run-time display, and an
// interval of at most 596523 hours keeps hours x 3600 within 32 bits.
constexpr qint32 DelayMin = 1;
constexpr qint32 DelayMax = 546;
constexpr qint32 NextsMin = 1;
constexpr qint32 NextsMax = 596523;
} // namespace SettingDefaults

// Reads the five user settings of section basec into state. A value that is
// empty or does not convert takes its default; the file is left as it is.
// Returns the keys that fell back, for the caller's information.
QStringList LoadUserSettings(Rwini &ini, AppState &state);
