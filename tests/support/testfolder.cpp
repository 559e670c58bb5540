/*
 * Makes a throwaway folder for one test, optionally seeded with a copy of the data set named by
 * QUELLMOR_TEST_DATA. write() and read() give whole-file access by relative path. A missing file
 * reads as empty bytes instead of an error.
 */
#include "testfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

TestFolder::TestFolder(Seed seed)
{
    if (seed != WithDataSet)
        return;
    const QString from = dataSetFolder();
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        // Skips "quellmor", any "quellmor.*" and everything under plugins/. For example,
        // "pictures/a.png" is copied to file("pictures/a.png").
        if (rel == QLatin1String("quellmor") || rel.startsWith(QLatin1String("quellmor.")) ||
            rel.startsWith(QLatin1String("plugins/")))
            continue; // the executable and its plug-ins are not data
        const QString dst = file(rel);
        QDir().mkpath(QFileInfo(dst).path());
        QFile::copy(src, dst);
        // Each copy is made readable and writable by its owner, so tests can change or remove it.
        QFile::setPermissions(dst, QFile::ReadOwner | QFile::WriteOwner);
    }
}

void TestFolder::write(const QString &relative, const QByteArray &content) const
{
    const QString dst = file(relative);
    QDir().mkpath(QFileInfo(dst).path());
    QFile f(dst);
    // Truncate replaces any earlier content. If the open fails, nothing is written and no error is
    // reported.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

QByteArray TestFolder::read(const QString &relative) const
{
    QFile f(file(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString TestFolder::dataSetFolder()
{
    return qEnvironmentVariable("QUELLMOR_TEST_DATA");
}

QString TestFolder::fixturesFolder()
{
    return qEnvironmentVariable("QUELLMOR_FIXTURES");
}

QByteArray ReadFixture(const QString &name)
{
    // Feed fixtures are read from the feed subfolder of QUELLMOR_FIXTURES.
    QFile f(TestFolder::fixturesFolder() + QStringLiteral("/feed/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
