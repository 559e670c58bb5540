#pragma once

#include <QString>

// Whose a file is, and keeping it private: what a program folder shared by
// several users needs before it renames or writes a file there.
namespace FileOwner {

// True when the file at path belongs to the user running the program, or
// when the system has no owners to tell apart. False for a missing file.
bool OwnedByCurrentUser(const QString &path);

// Makes the file readable and writable by its owner only; false when that
// could not be done.
bool MakePrivate(const QString &path);

} // namespace FileOwner
