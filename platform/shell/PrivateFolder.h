// Folders only this user may use: where lock files and local sockets live,
// so that nobody else can pre-create, redirect or reach them.
#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace qn {

// Creates a folder owner-only (0700); the parents are created as needed.
// True when the folder exists afterwards. Unlike EnsurePrivateFolder it
// neither raises nor checks a folder that is already there.
bool CreatePrivateFolder(const QString& path);

// Makes the folder (0700) when missing; raises EOSError when it cannot be
// made, is not a folder (a link counts as none), belongs to another user or
// is open to others.
void EnsurePrivateFolder(const QString& folder);

// This user's runtime folder: $XDG_RUNTIME_DIR/quillnest, else
// quillnest-<uid> in the temporary folder; made and checked as above.
QString UserRuntimeFolder();

// An owner-only folder on a RAM file system for short-lived files that
// are written and read back at once (a part saved only to be read into a
// stream): $XDG_RUNTIME_DIR/quillnest when that is in RAM, else
// /dev/shm/quillnest-<uid>. "" when there is no such file system, or the
// folder there is not private (made by someone else, or open to others):
// the caller then uses its usual private folder. Files there skip the disk
// (no inode allocation, no flush to the device on the save's sync).
QString RamPrivateFolder();
// The same over given candidates, each a (RAM root, folder name in it)
// pair, tried in turn (for tests).
QString RamPrivateFolderIn(const QList<QPair<QString, QString>>& candidates);

// Whether path lies on a RAM file system (tmpfs or ramfs).
bool IsOnRamFileSystem(const QString& path);

// Raises EOSError "<what>: <the system's text for err>".
[[noreturn]] void RaiseOsError(const QString& what, int err);

}  // namespace qn
