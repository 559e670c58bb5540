#pragma once

#include "state/usersettings.h"

#include <QString>

class Autostart;
class Rwini;

// What the settings dialog shows of the stored settings: start with the
// system shows as on only when the session's autostart entry is there too.
UserSettings SettingsShown(const UserSettings &stored, Autostart &autostart);

// The user saved the settings dialog with these choices. The session's
// autostart entry is written or removed first; when that cannot be done
// (a full disk, a folder or key without rights), the entry as it is now is
// what is stored, and the problem comes back in plain words (empty: none).
// Then the state and config.ini take the choices together.
QString SaveChosenSettings(UserSettings chosen, UserSettings &state, Rwini &ini, Autostart &autostart);
