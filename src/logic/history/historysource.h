#pragma once

#include "logic/history/historyfigures.h"

#include <QString>

// What the history window asks of the history. An interface of virtual
// calls only, so the window's plug-in needs none of the program's code.
class HistorySource
{
public:
    virtual ~HistorySource() = default;

    // The figures up to this moment, for the given span.
    virtual HistoryFigures figures(HistorySpan span) = 0;
    // Writes every run to a CSV file at path (replaced whole). Returns the
    // number of runs written, or -1 with the reason in plain Chinese.
    virtual qint64 exportCsv(const QString &path, QString *reason) = 0;
};
