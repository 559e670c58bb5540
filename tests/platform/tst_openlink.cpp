/*
 * Checks OpenLink's decision on link targets taken from a downloaded file. Web addresses with http
 * or https are passed to the opener, and so are existing documents or folders inside a program
 * folder; everything else is refused and nothing is opened. initTestCase fills a TestFolder with
 * pages, text, a picture, scripts, files of other kinds and symbolic links pointing inside or
 * outside it. opens and refuses call OpenLink against that folder with a RecordingOpener, then
 * check the result and the URLs it was handed.
 */
#include "platform/openlink.h"
#include "support/fakes.h"
#include "support/testfolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {} // namespace

// Links come from a downloaded file: only web addresses and documents or
// folders inside the program folder may be opened.
class TestOpenLink : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void opens_data();
    void opens();
    void refuses_data();
    void refuses();

private:
    // canonicalFilePath resolves symbolic links and '.' steps, so expected URLs name the real
    // file; web/in.html therefore expects web/html/help.html.
    QString canonical(const QString &relative) const { return QFileInfo(m_folder.file(relative)).canonicalFilePath(); }
    TestFolder m_folder;
};

void TestOpenLink::initTestCase()
{
    m_folder.write(QStringLiteral("web/html/help.html"), "<p>help</p>");
    m_folder.write(QStringLiteral("web/doc.txt"), "text");
    m_folder.write(QStringLiteral("web/img/Newsimg.gif"), "GIF89a");
    m_folder.write(QStringLiteral("web/run.sh"), "#!/bin/sh\n");
    m_folder.write(QStringLiteral("web/page.html"), "<p>marked runnable</p>");
    // A page marked executable for its owner is refused below, although its extension is one that
    // would open.
    QFile::setPermissions(m_folder.file(QStringLiteral("web/page.html")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_folder.write(QStringLiteral("setup.exe"), "MZ");
    m_folder.write(QStringLiteral("start.desktop"), "[Desktop Entry]\nExec=sh\n");
    m_folder.write(QStringLiteral("notes"), "no extension");
    // Links that lead out of the folder, to a file and to the root, must be refused although their
    // own paths lie inside it.
    QVERIFY(QFile::link(QStringLiteral("/etc/hostname"), m_folder.file(QStringLiteral("web/out.txt"))));
    QVERIFY(QFile::link(QStringLiteral("/"), m_folder.file(QStringLiteral("root"))));
    // in.html stays inside and opens as the page it points at; script.html has a page's name but
    // points at run.sh and is refused.
    QVERIFY(
        QFile::link(m_folder.file(QStringLiteral("web/html/help.html")), m_folder.file(QStringLiteral("web/in.html"))));
    QVERIFY(QFile::link(m_folder.file(QStringLiteral("web/run.sh")), m_folder.file(QStringLiteral("web/script.html"))));
}

void TestOpenLink::opens_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QUrl>("url");
    QTest::newRow("web address") << "http://www.quellmor.example/news/1.html?id=2#top"
                                 << QUrl("http://www.quellmor.example/news/1.html?id=2#top");
    QTest::newRow("secure address") << "https://www.quellmor.example/" << QUrl("https://www.quellmor.example/");
    QTest::newRow("scheme in capitals") << "HTTP://www.quellmor.example/a" << QUrl("http://www.quellmor.example/a");
    // An empty target opens the program folder itself, by the path as given.
    QTest::newRow("empty: the program folder") << "" << QUrl::fromLocalFile(m_folder.path());
    QTest::newRow("page") << "web/html/help.html" << QUrl::fromLocalFile(canonical("web/html/help.html"));
    QTest::newRow("text, roundabout path") << "./web//doc.txt" << QUrl::fromLocalFile(canonical("web/doc.txt"));
    QTest::newRow("picture") << "web/img/Newsimg.gif" << QUrl::fromLocalFile(canonical("web/img/Newsimg.gif"));
    QTest::newRow("folder") << "web/html" << QUrl::fromLocalFile(canonical("web/html"));
    // Backslashes count as separators, and a leading one is read relative to the folder, not as an
    // absolute path.
    QTest::newRow("backslashes") << "web\\html\\help.html" << QUrl::fromLocalFile(canonical("web/html/help.html"));
    QTest::newRow("leading backslash") << "\\web\\doc.txt" << QUrl::fromLocalFile(canonical("web/doc.txt"));
    QTest::newRow("link that stays inside") << "web/in.html" << QUrl::fromLocalFile(canonical("web/html/help.html"));
}

void TestOpenLink::opens()
{
    QFETCH(QString, target);
    QFETCH(QUrl, url);
    RecordingOpener opener;
    // Exactly one URL reaches the opener, in normalised form: a scheme in capitals arrives in
    // lower case.
    QVERIFY(OpenLink(target, m_folder.path(), opener));
    QCOMPARE(opener.opened, QList<QUrl>{url});
}

void TestOpenLink::refuses_data()
{
    QTest::addColumn<QString>("target");
    for (const char *attack : {"file:///etc/passwd",
                               "FILE:///etc/passwd",
                               "../../etc/passwd",
                               "web/../../etc/passwd",
                               "web/html/../doc.txt", // a parent step is refused even when it comes back inside
                               "/bin/sh",
                               "/etc/passwd",
                               "C:\\Windows\\system32\\cmd.exe",
                               "C:/Windows/notepad.exe",
                               "web\\..\\..\\etc\\passwd",
                               "\\\\server\\share\\x.html",
                               "javascript:alert(1)",
                               "mailto:a@example.com",
                               "x http://a",
                               " http://a",
                               "see http://www.quellmor.example/",
                               "ftp://a/b.txt",
                               "http:/a",
                               "http://",
                               "https://:80/",
                               "%2e%2e/%2e%2e/etc/passwd",
                               "web/html/help.html?x=1",
                               "~/.bashrc",
                               "web/doc.txt\n",
                               "http://a/\r\nb",
                               "missing.html",
                               "web/run.sh",
                               "web/page.html",
                               "setup.exe",
                               "start.desktop",
                               "notes",
                               "web/out.txt",
                               "root/etc/hostname",
                               "root",
                               "web/script.html"})
        QTest::newRow(attack) << QString::fromLatin1(attack);
}

void TestOpenLink::refuses()
{
    QFETCH(QString, target);
    RecordingOpener opener;
    // A refusal returns false and opens nothing, whether the target has another scheme, steps to a
    // parent, names a missing file or names a file that could run.
    QVERIFY(!OpenLink(target, m_folder.path(), opener));
    QVERIFY(opener.opened.isEmpty());
}

QTEST_GUILESS_MAIN(TestOpenLink)
#include "tst_openlink.moc"
