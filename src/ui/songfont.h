#pragma once

#include <QFont>

// The font the windows are drawn in, by its Chinese name; elsewhere the
// nearest installed font stands in (see the substitutions at start-up).
inline QFont SongFont(double points, bool bold = false)
{
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}
