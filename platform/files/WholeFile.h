// Whole files written and read in one step: a reader finds the old content
// or the new, never a part, even after a crash.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace qn {

// Replaces the file in one step with what writer puts into a temporary file
// beside it (created exclusively and owner-only, then given the permissions
// of the file it replaces, or with !aOwnerOnly those the umask allows a new
// file). The writer may replace the temporary file by rename. The result is
// flushed to disk, renamed over the target and the folder flushed, so even
// after a crash a reader finds the old content or the new, never a part (on
// a file system in memory only the rename is done: nothing there outlives a
// crash).
// The target's modification time always moves forward (callers wait for it
// to change; coarse time stamps could hide a quick second save). Raises
// EFCreateError when no temporary file can be made there, EInOutError when
// flushing or renaming fails, and lets what writer raises pass; on any
// failure the temporary file is removed and the target is untouched.
void ReplaceFileAtomic(const QString& path, const std::function<void(const QString& tempPath)>& writer,
                       bool aOwnerOnly = true);
// ReplaceFileAtomic with these bytes as the new content.
void WriteFileAtomic(const QString& path, const QByteArray& bytes);
// Reads the whole file with one descriptor, so a file replaced by rename
// meanwhile is read whole, old or new. False with the errno value in
// errorCode when it cannot be read.
bool TryReadFile(const QString& path, QByteArray& bytes, int* errorCode = nullptr);

}  // namespace qn
