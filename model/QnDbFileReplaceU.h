// Puts a finished SQLite file in place of another by renaming it over the
// target. What SQLite keeps beside the target (-wal, -shm, -journal) is
// moved aside first: a stale log left there would be replayed into the new
// file on its first open. The new file and the stash folder must be on the
// target's file system, so that the rename is a single step.
#pragma once

#include <QString>

// Moves the target's companions into aStashFolder and renames aNewFile over
// aTarget. On failure the companions go back and the target is as it was;
// the result says whether the target is now the new file.
bool ReplaceDbFileWith(const QString& aNewFile, const QString& aTarget, const QString& aStashFolder);
