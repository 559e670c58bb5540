#include "openlink.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace {

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity PathCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity PathCase = Qt::CaseSensitive;
#endif

// Links come from a downloaded file, so only kinds of document that every
// desktop opens in a viewer are let through; anything that could run code
// (programs, scripts, shortcuts, installers, desktop entries) is not listed.
bool IsDocumentSuffix(const QString &suffix)
{
    static const QStringList documents = {
        QStringLiteral("html"), QStringLiteral("htm"), QStringLiteral("txt"),
        QStringLiteral("pdf"),  QStringLiteral("jpg"), QStringLiteral("jpeg"),
        QStringLiteral("gif"),  QStringLiteral("png"), QStringLiteral("bmp"),
    };
    return documents.contains(suffix, Qt::CaseInsensitive);
}

bool HasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

std::optional<QUrl> WebAddress(const QString &target)
{
    if (!target.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
        !target.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return std::nullopt;
    const QUrl url(target, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

// The file or folder a relative link names, when it lies inside the program
// folder once every symbolic link is resolved. The text itself must already
// be plainly relative: a drive letter, a scheme, a parent step or an escape
// is refused before the file system is asked anything.
std::optional<QString> PathInsideFolder(const QString &link, const QString &programFolder)
{
    QString target = link;
    // The program's own paths are written with backslashes and a leading
    // one ("\web\help.html"), relative to the program folder.
    if (target.contains(QLatin1Char('\\'))) {
        target.replace(QLatin1Char('\\'), QLatin1Char('/'));
        while (target.startsWith(QLatin1Char('/')))
            target.remove(0, 1);
    }
    if (target.startsWith(QLatin1Char('/')) || target.startsWith(QLatin1Char('~')))
        return std::nullopt;
    for (const QChar c : target) {
        if (QStringLiteral(":\\%?#*\"<>|").contains(c))
            return std::nullopt;
    }
    const QStringList steps = target.split(QLatin1Char('/'));
    if (steps.contains(QStringLiteral("..")))
        return std::nullopt;

    const QString root = QFileInfo(programFolder).canonicalFilePath();
    if (root.isEmpty())
        return std::nullopt;
    const QString resolved = QFileInfo(programFolder + QLatin1Char('/') + target).canonicalFilePath();
    if (resolved.isEmpty())
        return std::nullopt; // missing, or a link that leads nowhere
    if (resolved.compare(root, PathCase) != 0 && !resolved.startsWith(root + QLatin1Char('/'), PathCase))
        return std::nullopt;
    return resolved;
}

bool IsOpenableDocumentOrFolder(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return info.suffix().compare(QLatin1String("app"), Qt::CaseInsensitive) != 0; // an app bundle runs
    if (!info.isFile())
        return false; // devices, pipes, sockets
    return !info.isExecutable() && IsDocumentSuffix(info.suffix());
}

} // namespace

void DesktopLinkOpener::open(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

bool OpenLink(const QString &target, const QString &programFolder, LinkOpener &opener)
{
    if (target.isEmpty()) {
        opener.open(QUrl::fromLocalFile(programFolder));
        return true;
    }
    if (HasControlCharacter(target))
        return false;
    if (const auto url = WebAddress(target)) {
        opener.open(*url);
        return true;
    }
    const auto path = PathInsideFolder(target, programFolder);
    if (!path || !IsOpenableDocumentOrFolder(*path))
        return false;
    opener.open(QUrl::fromLocalFile(*path));
    return true;
}
