/*
 * Gives a test a tiny tmpfs mounted on its own temporary folder. The constructor mounts it only
 * when running as root. fill() and free() take and give back its space through one filler file.
 * setReadOnly() remounts it, and the destructor unmounts it; both do nothing when the mount did
 * not succeed.
 */
#include "fulldisk.h"

#include <QFile>
#include <QProcess>

#include <unistd.h>

namespace {
const char FillerName[] = "/.filler";
}

FullDisk::FullDisk()
{
    if (::geteuid() != 0) {
        m_reason = QStringLiteral("a full disk is made with a small tmpfs, which only root can mount");
        return;
    }
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=256k,mode=0700"), QStringLiteral("tmpfs"), path()});
    // The mount counts only on a normal exit with code 0 within ten seconds. Any other outcome
    // keeps m_mounted false, so available() is false and reason() carries mount's error output.
    m_mounted = mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
    if (!m_mounted)
        m_reason = QStringLiteral("mount refused: ") + QString::fromLocal8Bit(mount.readAllStandardError());
}

FullDisk::~FullDisk()
{
    if (!m_mounted)
        return;
    // A lazy unmount detaches at once even if a file on it is still open. It runs before m_dir is
    // destroyed, so the temporary folder is removed after the unmount.
    QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), path()});
}

void FullDisk::fill()
{
    QFile filler(path() + QLatin1String(FillerName));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return;
    const QByteArray block(4096, 'x');
    // The writes are unbuffered, so a short write shows the disk is nearly full. The byte-by-byte
    // loop after it takes what is left of the last partial block.
    while (filler.write(block) == block.size()) {
    }
    // The last bytes of a block.
    while (filler.write("x", 1) == 1) {
    }
}

void FullDisk::free()
{
    QFile::remove(path() + QLatin1String(FillerName));
}

bool FullDisk::setReadOnly(bool readOnly)
{
    if (!m_mounted)
        return false;
    const QString options = readOnly ? QStringLiteral("remount,ro") : QStringLiteral("remount,rw");
    return QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), options, path()}) == 0;
}
