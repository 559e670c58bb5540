#pragma once

#include <QString>
#include <QUrl>

// What actually opens an address: the default browser, or a local file or
// folder with its default application. Tests put a recorder in its place.
class LinkOpener
{
public:
    virtual ~LinkOpener() = default;
    virtual void open(const QUrl &url) = 0;
};

// Opens through QDesktopServices.
class DesktopLinkOpener final : public LinkOpener
{
public:
    void open(const QUrl &url) override;
};

// Opens a link taken from the feed or the program: an http:// or https://
// address goes to the browser; a relative path opens only when it stays
// inside the program folder and names a document or a folder (never a
// program or script); the empty link opens the program folder. Anything else
// is refused silently. Returns whether something was opened.
bool OpenLink(const QString &target, const QString &programFolder, LinkOpener &opener);
