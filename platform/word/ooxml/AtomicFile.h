// Saving a Word file in one step, through the foundation's ReplaceFileAtomic
// (temporary file in the same folder, flushed, renamed over the target, the
// folder flushed, the modification time moved forward): on any failure the
// original is left byte-identical. Failures become WordError(SaveFailed).
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace word::ooxml {

// Failure injection for tests: fail once this many bytes have been handed
// to the writer (< 0: never), or just before the rename.
struct SaveHooks {
  qint64 failAfterBytes = -1;
  bool failBeforeRename = false;
};
// The process-wide hooks (tests set them and reset them afterwards).
SaveHooks& TestSaveHooks();
// Charges n bytes against failAfterBytes; false once the budget is spent.
bool ChargeSaveBytes(qint64 n);

// The real file a save to path replaces: symlinks resolved (so the link
// stays a link), folders made canonical. Raises WordError(SaveFailed) when
// the folder does not exist.
QString SaveTargetPath(const QString& path);

// writer(tempPath) fills the temporary file (it may replace it by rename, as
// libzip does). Raises WordError(SaveFailed, "Could not save <target>: ...").
void AtomicReplace(const QString& target, const std::function<void(const QString& tempPath)>& writer);

// Writes bytes to path through the byte budget (for writers that write
// plain files).
void WriteFileBytes(const QString& path, const QByteArray& bytes);
// The same outside the budget, for bytes already charged as they were made
// (a zip archive built in memory).
void WriteWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace word::ooxml
