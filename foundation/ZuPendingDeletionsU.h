// The process-wide list of files to delete when the foundation shuts down:
// files that were still in use when something tried to delete them.
#pragma once

#include <QString>
#include <QStringList>

// Remembers a file to delete at shutdown. Any thread may call it; the list is
// sorted and holds each path once.
void AddPendingDeletion(const QString& path);
// The paths waiting, sorted.
QStringList PendingDeletions();
// Deletes every pending file, ignoring errors, and empties the list; a file
// that still cannot be deleted stays on disk. Called by Foundation::Shutdown.
void RunPendingDeletions();

// A library that shares this runtime deletes what it deferred when it is
// unloaded, not at the process's end: it takes a mark when it loads and runs
// what was added after the mark when it unloads. A path already pending at
// the mark stays with its first owner.
quint64 PendingDeletionsMark();
// Deletes the pending files added after the mark, ignoring errors, and takes
// them off the list; the others stay.
void RunPendingDeletionsSince(quint64 aMark);
