#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary program folder for one test: empty, or seeded with the built
// data set (pictures, default feed, installed config.ini).
class TestFolder
{
public:
    enum Seed { Empty, WithDataSet };
    explicit TestFolder(Seed seed = Empty);

    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const { return m_dir.path() + QLatin1Char('/') + relative; }
    // Writes a file below the folder, creating its folders.
    void write(const QString &relative, const QByteArray &content) const;
    QByteArray read(const QString &relative) const;

    // The built program folder (data set), from the test's environment.
    static QString dataSetFolder();
    // Folder of the small fixture files.
    static QString fixturesFolder();

private:
    QTemporaryDir m_dir;
};

// A feed fixture's bytes (tests/fixtures/feed/<name>); empty when missing.
QByteArray ReadFixture(const QString &name);
