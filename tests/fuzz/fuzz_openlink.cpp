// Links come from a downloaded feed, so whatever the text, what is opened is
// a web address or a document or folder inside the program folder, never a
// program and never anything outside. The program folder is made once, with
// a document, a program, a folder and links that lead out of it.
#include "fuzzsupport.h"

#include "platform/openlink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>

#include <memory>

using FuzzSupport::Check;

namespace {

// Stands in for the real opener: it records each address it is asked to open, so the checks below
// see exactly what OpenLink chose.
class RecordingOpener final : public LinkOpener
{
public:
    void open(const QUrl &url) override { opened.append(url); }
    QList<QUrl> opened;
};

// Made once in LLVMFuzzerInitialize and shared by every run; the temporary folder and everything
// built in it live as long as this object.
struct ProgramFolder
{
    QTemporaryDir dir;
    QString path;      // as given to OpenLink
    QString canonical; // what every local path opened must lie in
};

std::unique_ptr<ProgramFolder> folder;

// Returns false if opening, writing the one byte or setting the permissions fails, which makes the
// setup's check abort.
bool WriteFile(const QString &path, QFileDevice::Permissions permissions)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1 && f.setPermissions(permissions);
}

void MakeProgramFolder()
{
    folder = std::make_unique<ProgramFolder>();
    Check(folder->dir.isValid(), "no temporary folder");
    const QString root = folder->dir.path();
    const QString app = root + QStringLiteral("/app");
    const auto plain = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The owner's execute bit is what makes a.exe and run.html count as programs, whatever their
    // names say.
    const auto runnable = plain | QFileDevice::ExeOwner;
    const bool made =
        QDir().mkpath(app + QStringLiteral("/web/img")) && QDir().mkpath(app + QStringLiteral("/docs")) &&
        QDir().mkpath(root + QStringLiteral("/outside")) && WriteFile(app + QStringLiteral("/web/a.html"), plain) &&
        WriteFile(app + QStringLiteral("/web/img/b.gif"), plain) &&
        WriteFile(app + QStringLiteral("/a.exe"), runnable) && WriteFile(app + QStringLiteral("/run.html"), runnable) &&
        WriteFile(root + QStringLiteral("/outside/secret.html"), plain) &&
        QFile::link(root + QStringLiteral("/outside"), app + QStringLiteral("/out")) &&
        QFile::link(root + QStringLiteral("/outside/secret.html"), app + QStringLiteral("/web/c.html"));
    Check(made, "could not set up the program folder");
    folder->path = app;
    // Resolved once, so that it compares in the same form as the canonical paths of opened files,
    // even when the temporary folder sits behind a link.
    folder->canonical = QFileInfo(app).canonicalFilePath();
}

bool IsInside(const QString &canonicalPath)
{
    // The added '/' keeps a sibling such as "app2" from counting as inside "app".
    return canonicalPath == folder->canonical || canonicalPath.startsWith(folder->canonical + QLatin1Char('/'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSupport::SilenceQt();
    MakeProgramFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString target = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    RecordingOpener opener;
    const bool opened = OpenLink(target, folder->path, opener);

    // OpenLink's result must match the opener's calls: one address on true, none on false.
    Check(opener.opened.size() == (opened ? 1 : 0), "what was opened does not match the result");
    for (const QUrl &url : opener.opened) {
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
            Check(!url.host().isEmpty(), "a web address without a host was opened");
            Check(target.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                      target.startsWith(QLatin1String("https://"), Qt::CaseInsensitive),
                  "a web address was opened for a link that is not one");
            continue;
        }
        Check(url.isLocalFile(), "an address that is neither web nor local was opened");
        const QFileInfo info(url.toLocalFile());
        const QString canonical = info.canonicalFilePath();
        // canonicalFilePath is empty for a missing file and follows links, so both the out link
        // and web/c.html resolve outside.
        Check(!canonical.isEmpty(), "a missing file was opened");
        Check(IsInside(canonical), "a file outside the program folder was opened");
        // Folders carry the execute bit, so only files are judged by it.
        Check(QFileInfo(canonical).isDir() || !QFileInfo(canonical).isExecutable(), "a program was opened");
    }
    return 0;
}
