// The page check of a project file being opened, run on a connection of its
// own in a worker thread, so that the open can read the document tree at the
// same time. The file is in write-ahead mode (two readers never wait for
// each other) and the opener waits for the answer before anything writes.
#pragma once

#include <QString>

#include <future>
#include <memory>

class TDocsDbPageCheckRun {
public:
  // Starts the check of aFile.
  explicit TDocsDbPageCheckRun(const QString& aFile);
  // Stops a check nobody asked for and waits for its thread.
  ~TDocsDbPageCheckRun();
  TDocsDbPageCheckRun(const TDocsDbPageCheckRun&) = delete;
  TDocsDbPageCheckRun& operator=(const TDocsDbPageCheckRun&) = delete;

  // Waits for the answer: empty when the pages are sound, else the first
  // thing SQLite found. Raises what the check raised (ESQLite3Exception);
  // asked once.
  QString Result();

private:
  struct TState;
  std::shared_ptr<TState> FState;
  std::future<QString> FAnswer;
};
