// Settings store: how long a write takes and how much memory it needs, on the
// program's own small config.ini and on a damaged 50 MB one.

#include "state/rwini.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

// ru_maxrss is the process's peak resident size, in kilobytes on Linux; it never falls.
long PeakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Takes the upper middle sample for an even count (index 100 of 200) and converts nanoseconds to
// microseconds.
double MedianUs(std::vector<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    return double(ns[ns.size() / 2]) / 1000.0;
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// A small config with CRLF line endings and three sections, the baseline for the normal-file
// timings.
const QByteArray Installed = "[basec]\r\ndelay=5\r\nnexts=1\r\nwstart=False\r\nminop=True\r\nautohide=True\r\n"
                             "[runtime]\r\nstarttime=2026/12/13 9:00:00\r\nusetime=120\r\nalltime=3600\r\n"
                             "baifenbi=3.33333333333333\r\n[runlog]\r\ndowndata=2026/12/13 9:00:05\r\n";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = 200;

    {
        // The block scope removes the temporary folder before the damaged-file test.
        QTemporaryDir dir;
        WriteFile(dir.path() + "/config.ini", Installed);
        Rwini ini(dir.path());
        std::vector<qint64> writes, reads;
        QElapsedTimer t;
        for (int i = 0; i < runs; ++i) {
            t.start();
            // Each write stores a different value, 120 plus the run number.
            ini.WriteIni("runtime", "usetime", QString::number(120 + i));
            writes.push_back(t.nsecsElapsed());
            t.start();
            ini.ReadIni("basec", "delay", QString());
            reads.push_back(t.nsecsElapsed());
        }
        std::printf("normal config.ini (%lld bytes): write median %.1f us, read median %.1f us\n",
                    qlonglong(Installed.size()), MedianUs(writes), MedianUs(reads));
    }

    {
        QTemporaryDir dir;
        const qint64 size = 50LL * 1024 * 1024;
        QByteArray damaged = Installed;
        // The installed text followed by 'x' bytes, exactly 50 MiB in all.
        damaged += QByteArray(size - Installed.size(), 'x');
        WriteFile(dir.path() + "/config.ini", damaged);
        damaged = QByteArray();
        // Because the peak never falls, grown counts only what rises above the peak already
        // reached while the 50 MB buffer existed.
        const long before = PeakKb();
        Rwini ini(dir.path());
        // An empty handler, so problems with the damaged file are not reported during timing.
        ini.setProblemHandler([](const QString &) {});
        QElapsedTimer t;
        t.start();
        ini.WriteIni("runtime", "usetime", "1");
        const double first = double(t.nsecsElapsed()) / 1e6;
        std::vector<qint64> writes;
        for (int i = 0; i < runs; ++i) {
            t.start();
            ini.WriteIni("runtime", "usetime", QString::number(i));
            writes.push_back(t.nsecsElapsed());
        }
        const long grown = PeakKb() - before;
        std::printf("50 MB config.ini: first write (sets the file aside) %.2f ms, later writes median %.1f us\n", first,
                    MedianUs(writes));
        std::printf("50 MB config.ini: peak memory grew by %ld kB (%.3f x the file's size)\n", grown,
                    double(grown) * 1024.0 / double(size));
        std::printf("set aside: %s\n", QFile::exists(dir.path() + "/config.ini.damaged") ? "yes" : "NO");
    }
    return 0;
}
