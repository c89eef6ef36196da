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
