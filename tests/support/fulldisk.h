#pragma once

#include <QString>
#include <QTemporaryDir>

// A tiny file system of its own (a 256 KiB tmpfs), so a test can fill it up
// and see what a write does on a full disk, or make it read-only. Mounting needs root; elsewhere
// available() is false and the test skips with reason().
class FullDisk
{
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool available() const { return m_mounted; }
    QString reason() const { return m_reason; }
    QString path() const { return m_dir.path(); }

    // Takes every free byte with a filler file; free() gives them back.
    void fill();
    void free();
    // Mounts the file system read-only (or writable again): a folder that
    // even root cannot write, as an installed program folder is to its users.
    bool setReadOnly(bool readOnly);

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_reason;
};
