/*
 * Holds the tray's pure decisions: what a left click does to the main window, and how a tooltip is
 * cut and kept so the icon is only touched on a change.
 */
#include "traylogic.h"

#include <QTextBoundaryFinder>

TrayClickAction DecideTrayClick(bool minimized, bool visible, bool configOpen)
{
    if (minimized)
        return configOpen ? TrayClickAction::Nothing : TrayClickAction::Show;
    if (visible || configOpen)
        return TrayClickAction::Hide;
    return TrayClickAction::Show;
}

QString CutTrayTip(const QString &text, int maxLength)
{
    if (maxLength <= 0)
        return {};
    if (text.size() <= maxLength)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(maxLength);
    // When maxLength falls inside a grapheme, the cut moves back to that grapheme's start. The
    // text may then come out shorter than maxLength.
    if (!graphemes.isAtBoundary())
        graphemes.toPreviousBoundary();
    const qsizetype cut = graphemes.position();
    return text.left(cut > 0 ? cut : 0);
}

bool TrayTip::update(const QString &text)
{
    QString cut = CutTrayTip(text);
    if (cut == m_text)
        return false;
    m_text = std::move(cut);
    return true;
}
