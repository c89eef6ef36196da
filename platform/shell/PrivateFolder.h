// Folders only this user may use: where lock files and local sockets live,
// so that nobody else can pre-create, redirect or reach them.
#pragma once

#include <QString>

namespace qn {

// Makes the folder (0700) when missing; raises EOSError when it cannot be
// made, is not a folder (a link counts as none), belongs to another user or
// is open to others.
void EnsurePrivateFolder(const QString& folder);

// This user's runtime folder: $XDG_RUNTIME_DIR/quillnest, else
// quillnest-<uid> in the temporary folder; made and checked as above.
QString UserRuntimeFolder();

// Raises EOSError "<what>: <the system's text for err>".
[[noreturn]] void RaiseOsError(const QString& what, int err);

}  // namespace qn
