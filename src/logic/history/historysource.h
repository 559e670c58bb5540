#pragma once

#include "logic/history/historyfigures.h"

#include <QString>

#include <functional>

// What the history window asks of the history. An interface of virtual
// calls only, so the window's plug-in needs none of the program's code.
class HistorySource
{
public:
    // An export made ready, to be run once on any thread: it writes the
    // file and returns the number of runs written, or -1 with the reason
    // in plain Chinese. It holds what it needs and touches nothing of the
    // source's.
    using ExportJob = std::function<qint64(QString *reason)>;

    virtual ~HistorySource() = default;

    // The figures up to this moment, for the given span; page 0 holds the
    // bars up to today, page 1 the ones before them, and so on.
    virtual HistoryFigures figures(HistorySpan span, int page = 0) = 0;
    // Called on the history's thread each time a chart run, a micro-rest or
    // a rest put off by a call has been recorded, so that an open window can
    // show it; an empty handler ends the calls.
    virtual void setChangeHandler(std::function<void()> handler) = 0;
    // Makes ready the export of every run to a CSV file at path (replaced
    // whole), on the thread that owns the history: what must be read from
    // it is read now. Formatting and writing tens of thousands of runs are
    // left to the job, so that a window can run it on a thread of its own.
    virtual ExportJob prepareExport(const QString &path) = 0;
    // The whole export at once, on this thread.
    qint64 exportCsv(const QString &path, QString *reason) { return prepareExport(path)(reason); }
};
