// The documents one Word window handed to outside programs: each document's
// content is written to a file of its own in a private temporary folder and
// the program associated with the file's kind is started with it. When the
// program ends, a file it changed is stored back as the document's content
// and deleted; an unchanged one is left where it is.
//
// The programs may outlive the project: before the project closes its owner
// stores back what changed (StoreBackChangedFiles), and TerminateAll cuts
// the end notifications before it ends the programs, so nothing is stored
// into a project that is gone. An end whose project is no longer open is
// ignored.
//
// Main thread only: program ends are delivered on the main thread.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QProcess;
class TQnDoc;
class TQnProject;

class TExternalExeFiles : public QObject {
  Q_OBJECT
public:
  // Answers whether the project is still open in this window.
  using TProjectAlive = std::function<bool(TQnProject*)>;

  explicit TExternalExeFiles(TProjectAlive aProjectAlive, QObject* aParent = nullptr);
  // Terminates the programs still running (TerminateAll).
  ~TExternalExeFiles() override;

  // Writes the document's content to a new file named after its title and
  // starts the associated program with that file. Raises when the content
  // cannot be written, no program is associated or the program does not
  // start; the file is then removed again.
  void Open(TQnProject* aPrj, TQnDoc* aDoc);
  // A program started here still holds the document. With aBringToFront its
  // first window is asked to come to the front (what the platform allows).
  bool IsDocOpened(TQnDoc* aDoc, bool aBringToFront) const;
  int Count() const { return int(FItems.size()); }
  // Stores every file changed since it was handed over (or last stored) as
  // its document's content; the programs go on running. Returns how many
  // were stored.
  int StoreBackChangedFiles();
  // Ends the programs, the last started first, without handling their ends.
  void TerminateAll();

  // The file and the process id of each program, in start order.
  QString FilePath(int aIndex) const;
  qint64 ProcessId(int aIndex) const;

  // The private folder (only the user may enter it) the files are made in.
  static QString TempFolder();
  // The title as one file-name component: no separators, no control
  // characters, no leading dots, dashes, underscores or
  // blanks; "Document" when nothing
  // is left.
  static QString SafeFileStem(const QString& aTitle);

signals:
  // A program ended and its end was handled (tests wait for it).
  void programEnded();

private:
  struct TEntry;
  void programFinished(QProcess* aProcess);
  // Stores the entry's file when it changed; true when stored.
  bool storeIfChanged(TEntry& aEntry);

  TProjectAlive FProjectAlive;
  std::vector<std::unique_ptr<TEntry>> FItems;
};
