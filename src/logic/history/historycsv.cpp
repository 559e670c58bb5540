/*
 * Turns history runs into CSV bytes and wraps the export in a job that writes the file whole.
 * While the job writes, a note file in the app data folder holds the target's absolute path. If
 * the export is killed, CleanInterruptedExport at the next start reads the note, removes the
 * temporaries beside the target, and then removes the note.
 */
#include "historycsv.h"

#include "platform/safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

namespace {

QString ModeText(HistoryRun::Mode mode)
{
    return mode == HistoryRun::Mode::Manual ? QCoreApplication::translate("HistoryCsv", "手动模式")
                                            : QCoreApplication::translate("HistoryCsv", "倒计时模式");
}

QString EndText(HistoryRun::End end)
{
    switch (end) {
    case HistoryRun::End::User:
        return QCoreApplication::translate("HistoryCsv", "中途离开");
    case HistoryRun::End::ProgramEnd:
        return QCoreApplication::translate("HistoryCsv", "程序退出");
    case HistoryRun::End::Countdown:
        // Countdown falls through to the shared return below, which also covers any value outside
        // the enumeration.
        break;
    }
    return QCoreApplication::translate("HistoryCsv", "时间到");
}

} // namespace

QByteArray HistoryCsv(const QList<HistoryRun> &runs)
{
    QByteArray out("\xEF\xBB\xBF");
    out.reserve(out.size() + 64 * (runs.size() + 1));
    out +=
        QCoreApplication::translate("HistoryCsv", "开始时间,时长（秒）,时长（分钟）,模式,结束方式").toUtf8() + "\r\n";
    for (const HistoryRun &r : runs) {
        // No field can hold a comma, a quote or a line break: none is quoted.
        out += r.start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        out += ',';
        out += QByteArray::number(r.seconds);
        out += ',';
        // One decimal place: 95 seconds gives 1.58 minutes, written 1.6.
        out += QByteArray::number(double(r.seconds) / 60.0, 'f', 1);
        out += ',';
        out += ModeText(r.mode).toUtf8();
        out += ',';
        out += EndText(r.end).toUtf8();
        out += "\r\n";
    }
    return out;
}

HistorySource::ExportJob CsvExportJob(QList<HistoryRun> runs, const QString &path)
{
    return [runs = std::move(runs), path](QString *reason) -> qint64 {
        const QString note = ExportNotePath();
        // The note is written before the CSV and removed only if it was written. A failure to
        // write it does not stop the export, which then runs without a note.
        const bool noted = QDir().mkpath(QFileInfo(note).absolutePath()) &&
                           SafeFile::WriteWhole(note, QFileInfo(path).absoluteFilePath().toUtf8());
        const bool written = SafeFile::WriteWhole(path, HistoryCsv(runs), reason);
        if (noted)
            QFile::remove(note);
        // The number of runs exported, or -1 when the file was not written.
        return written ? runs.size() : -1;
    };
}

QString ExportNotePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/exporting");
}

void CleanInterruptedExport()
{
    const QString note = ExportNotePath();
    QFile file(note);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // At most 4096 bytes are read. The path must be absolute and name a file before anything
    // beside it is removed.
    const QFileInfo target(QString::fromUtf8(file.read(4096)).trimmed());
    file.close();
    if (target.isAbsolute() && !target.fileName().isEmpty())
        SafeFile::RemoveStaleTemporaries(target.absolutePath(), target.fileName());
    // The note is removed even when it held no usable path, so a bad note is not read again at
    // every start.
    QFile::remove(note);
}
