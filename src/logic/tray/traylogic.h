#pragma once

#include <QString>

// What a left click on the tray icon does to the main window.
enum class TrayClickAction { Nothing, Hide, Show };

// A minimized window is brought back unless the settings dialog is open (then
// it is left alone); otherwise a window on screen is hidden, and a hidden one
// is shown, except that while the settings dialog is open the window never
// comes back: it is hidden (again).
TrayClickAction DecideTrayClick(bool minimized, bool visible, bool configOpen);

// Longest tooltip the icon carries, in UTF-16 code units: the tip field of the
// shell's first notification-icon record held 63 characters and a NUL, and
// the program's own texts are well inside it.
constexpr int TrayTipMaxLength = 63;

// The text cut to at most maxLength code units, at a character boundary, so
// that neither a surrogate pair nor a letter with its combining marks is
// split.
QString CutTrayTip(const QString &text, int maxLength = TrayTipMaxLength);

// The tooltip last pushed to the icon. The reminder clock sets the tip every
// second; the icon is only touched when the text really changes, so an idle
// program does not repaint its tray entry once a second.
class TrayTip
{
public:
    // Cuts the text; true when the result differs from the tip in place.
    bool update(const QString &text);
    const QString &text() const { return m_text; }

private:
    QString m_text;
};
