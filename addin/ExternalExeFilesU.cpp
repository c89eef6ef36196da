/*
 * Lets a document be edited in an outside program and takes the edits back. Open exports the
 * content to a new temporary file, remembers its time and size, starts the associated program and
 * adds an entry to FItems. StoreBackChangedFiles saves changed files while the programs run, and
 * programFinished does it a last time when one ends. Both rely on storeIfChanged, which compares
 * the file with the remembered stamp. TerminateAll stops everything without saving.
 */
#include "ExternalExeFilesU.h"

#include "LocalizedConstU.h"
#include "QnDocU.h"
#include "QnDocsDbIntfU.h"
#include "QnProjectTypesU.h"
#include "QnProjectU.h"
#include "SysUtilsU.h"
#include "ZuFileUtils.h"
#include "ZuShellUtilsU.h"
#include "crash/CrashReporter.h"
#include "process/ProcessWindowQuery.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
constexpr int cMaxStemLength = 100;
constexpr int cMaxNameTries = 1000;
constexpr int cStartTimeoutMs = 10000;
constexpr int cKillTimeoutMs = 3000;

// The document's extension when it is a plain one (".docx"), else none.
QString SafeExt(const QString& aExt) {
  // The whole extension must match: ".docx" passes, while ".tar.gz" or one with a space or slash
  // gives an empty extension.
  static const QRegularExpression plain(QStringLiteral("^\\.[A-Za-z0-9_]{1,16}$"));
  return plain.match(aExt).hasMatch() ? aExt : QString();
}

// Creates a file that did not exist: the stem alone, then "stem (2)" and so on.
QString CreateUniqueFile(const QString& aFolder, const QString& aStem, const QString& aExt) {
  for (int n = 1; n <= cMaxNameTries; ++n) {
    const QString name = n == 1 ? aStem + aExt : QStringLiteral("%1 (%2)%3").arg(aStem).arg(n).arg(aExt);
    QFile file(QDir(aFolder).filePath(name));
    // NewOnly makes the test for an existing file and the creation one step, so two callers cannot
    // get the same name. The empty file is closed on return and reserves the name.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return file.fileName();
    // Only a taken name is worth another try; a missing folder or denied access would fail for
    // every number.
    if (file.exists()) continue;
    throw Exception(Format(QStringLiteral("Cannot create %s: %s"), {file.fileName(), file.errorString()}));
  }
  throw Exception(Format(QStringLiteral("Cannot create a new file for %s in %s"), {aStem + aExt, aFolder}));
}

// A difference in either time or size counts as a change.
struct TFileStamp {
  QDateTime Time;
  qint64 Size = -1;
  bool operator==(const TFileStamp&) const = default;
};

TFileStamp StampOf(const QString& aPath) {
  // A new QFileInfo is made on each call because one that is kept may answer with cached values.
  const QFileInfo info(aPath);
  return {info.lastModified().toUTC(), info.size()};
}
}  // namespace

struct TExternalExeFiles::TEntry {
  TEntry(TQnProject* aPrj, TQnDoc* aDoc, const QString& aPath)
      : Info(aPrj, aDoc, aPath, 0), DocId(aDoc->DocId()), Db(aPrj->Db()) {}
  TExternalExeOpenFileInfo Info;
  // Copied at opening, so saving later does not have to touch the document object.
  qint64 DocId;
  // The project's file connection, not kept open by this entry.
  std::weak_ptr<IDocsDb> Db;
  TFileStamp Stamp;
  std::unique_ptr<QProcess> Process;
};

TExternalExeFiles::TExternalExeFiles(TProjectAlive aProjectAlive, QObject* aParent)
    : QObject(aParent), FProjectAlive(std::move(aProjectAlive)) {}

TExternalExeFiles::~TExternalExeFiles() { TerminateAll(); }

// One folder serves the whole process; QTemporaryDir removes it with its contents when the static
// object is destroyed.
QString TExternalExeFiles::TempFolder() {
  // Made with a random name and for this user only, so nobody else can put
  // or swap a file where a program is told to look.
  static QTemporaryDir dir(QDir(QDir::tempPath()).filePath(QStringLiteral("Quillnest-outside-XXXXXX")));
  if (!dir.isValid())
    throw Exception(Format(QStringLiteral("Cannot create a temporary folder: %s"), {dir.errorString()}));
  return dir.path();
}

QString TExternalExeFiles::SafeFileStem(const QString& aTitle) {
  QString stem = SanitizeFileName(aTitle, QStringLiteral("_"));
  qsizetype lead = 0;
  while (lead < stem.size() &&
         (stem[lead] == u'.' || stem[lead] == u'-' || stem[lead] == u'_' || stem[lead].isSpace()))
    ++lead;
  // Trimming follows the cut because cutting at 100 characters can leave a space at the end. After
  // sanitizing, "-_ .Plan" becomes "Plan", and "..." becomes empty and so "Document".
  stem = stem.mid(lead).left(cMaxStemLength).trimmed();
  return stem.isEmpty() ? QStringLiteral("Document") : stem;
}

void TExternalExeFiles::Open(TQnProject* aPrj, TQnDoc* aDoc) {
  if (!aPrj || !aDoc || !aPrj->Db()) throw Exception(QStringLiteral("OpenDocWithExternalExe: no project or document"));
  const QString path = CreateUniqueFile(TempFolder(), SafeFileStem(aDoc->Title()), SafeExt(aDoc->Ext()));
  auto entry = std::make_unique<TEntry>(aPrj, aDoc, path);
  try {
    aPrj->Db()->ReadDocContentToFile(entry->DocId, path);
    // Stamped after the export and before the program starts, so the export itself does not count
    // as an edit but the program's first save does.
    entry->Stamp = StampOf(path);
    entry->Info.FOpenTime = QDateTimeToDateTime(entry->Stamp.Time.toLocalTime());
    const QString program = FindAssociatedExecutable(path);
    if (program.isEmpty())
      throw Exception(GetLocalizedConstFmt(QStringLiteral("sNoProgramForFile"), {QFileInfo(path).fileName()}));
    entry->Process = std::make_unique<QProcess>();
    // The program's output goes to this process's own channels instead of piling up in QProcess,
    // and reading its input meets the end at once.
    entry->Process->setProcessChannelMode(QProcess::ForwardedChannels);
    entry->Process->setStandardInputFile(QProcess::nullDevice());
    // The file is one argument, whatever its name holds.
    entry->Process->start(program, {path});
    // Blocks the caller for up to 10 seconds.
    if (!entry->Process->waitForStarted(cStartTimeoutMs))
      throw Exception(GetLocalizedConstFmt(QStringLiteral("sCantStartProgram"),
                                           {program, entry->Process->errorString()}));
  } catch (...) {
    // The process goes before the file, as a program still starting could hold it open. The entry
    // has not reached FItems yet, so a failed Open leaves nothing registered.
    entry->Process.reset();
    QFile::remove(path);
    throw;
  }
  QProcess* process = entry->Process.get();
  // Connected only after a successful start, so failures are reported by the exception alone. The
  // raw pointer serves to find the entry again.
  connect(process, &QProcess::finished, this, [this, process] { programFinished(process); });
  FItems.push_back(std::move(entry));
}

bool TExternalExeFiles::IsDocOpened(TQnDoc* aDoc, bool aBringToFront) const {
  for (const auto& e : FItems)
    if (e->Info.FDoc == aDoc) {
      if (aBringToFront) qn::ProcessWindowQuery()->BringFirstTopLevelWindowToFront(e->Process->processId());
      return true;
    }
  return false;
}

// Returns true only when content was saved. The stamp is read before saving, so a write during the
// save differs from it and is taken next time; it is kept only after success, so a failed save is
// tried again. If 5000 bytes grow to 5200, the first call saves and the next finds equal stamps.
bool TExternalExeFiles::storeIfChanged(TEntry& aEntry) {
  if (!QFileInfo::exists(aEntry.Info.FFilePath)) return false;
  const TFileStamp now = StampOf(aEntry.Info.FFilePath);
  if (now == aEntry.Stamp) return false;
  const IDocsDbPtr db = aEntry.Db.lock();
  // The project pointer is only handed to the callback, which must say it is alive; without a
  // callback nothing is saved.
  if (!db || !FProjectAlive || !FProjectAlive(aEntry.Info.FProject)) return false;
  if (!db->SaveDocContentFromFile(aEntry.DocId, aEntry.Info.FFilePath)) return false;
  aEntry.Stamp = now;
  return true;
}

int TExternalExeFiles::StoreBackChangedFiles() {
  int stored = 0;
  for (const auto& e : FItems) {
    try {
      if (storeIfChanged(*e)) ++stored;
    } catch (...) {
      // Caught per entry, so one failing document does not keep the others from being saved.
      qn::ReportCurrentException(QStringLiteral("TExternalExeFiles.StoreBackChangedFiles"));
    }
  }
  return stored;
}

void TExternalExeFiles::programFinished(QProcess* aProcess) {
  auto it = std::find_if(FItems.begin(), FItems.end(), [aProcess](const auto& e) { return e->Process.get() == aProcess; });
  // The entry may already have been taken out by TerminateAll.
  if (it == FItems.end()) return;
  std::unique_ptr<TEntry> entry = std::move(*it);
  FItems.erase(it);
  entry->Process->disconnect(this);
  // The process object is inside its own signal: it goes once that returned.
  entry->Process.release()->deleteLater();
  try {
    // A file that changed is taken; only a stored one is removed, so edits
    // that could not be stored stay on disk.
    if (storeIfChanged(*entry)) QFile::remove(entry->Info.FFilePath);
  } catch (...) {
    qn::ReportCurrentException(QStringLiteral("TExternalExeFiles.ProgramFinished"));
  }
  // Sent last, and also after a failed save, so listeners find the entry gone from the list.
  emit programEnded();
}

// Edits since the last save are not taken, so call StoreBackChangedFiles first to keep them. The
// wait is up to 3 seconds per program, so three that hang can take 9.
void TExternalExeFiles::TerminateAll() {
  while (!FItems.empty()) {
    std::unique_ptr<TEntry> entry = std::move(FItems.back());
    FItems.pop_back();
    // No end handling from here on: the project may be gone.
    entry->Process->disconnect(this);
    if (entry->Process->state() != QProcess::NotRunning) {
      entry->Process->kill();
      entry->Process->waitForFinished(cKillTimeoutMs);
    }
  }
}

// A negative index becomes a huge one in the conversion, so at() throws for it as for one past the
// end.
QString TExternalExeFiles::FilePath(int aIndex) const { return FItems.at(size_t(aIndex))->Info.FFilePath; }

qint64 TExternalExeFiles::ProcessId(int aIndex) const { return FItems.at(size_t(aIndex))->Process->processId(); }
