#pragma once

#include "logic/history/historysource.h"
#include "state/historystore.h"

#include <QByteArray>
#include <QList>

// The runs as a CSV file that spreadsheets open as they are: UTF-8 with a
// byte order mark (without it some read the Chinese headings as another
// code page), a line of headings, comma-separated fields and CRLF line ends.
// One run a line: start, length in seconds and in minutes, mode, how it ended.
QByteArray HistoryCsv(const QList<HistoryRun> &runs);

// The export of these runs to a CSV file at path, replaced whole: a job that
// may run on any thread.
HistorySource::ExportJob CsvExportJob(QList<HistoryRun> runs, const QString &path);

// A CSV export notes the file it writes in the user's data folder while it
// writes: one that was killed leaves its temporary beside the chosen file,
// and the next start removes it (nothing but that temporary) with the note.
QString ExportNotePath();
void CleanInterruptedExport();
