// Looks at a project file before anything is written to it, so that a file
// that is not a project, is damaged or cannot be written is refused with a
// message in words (DocsDbErrorsU.h) and left exactly as it was: no changed
// byte, no -wal or -shm file left beside it.
//
// The order matters. What can be learnt from the file system comes first
// (a folder, an empty file, no SQLite header, a read-only file or folder),
// because SQLite itself creates -wal and -shm files as soon as it reads a
// file in write-ahead mode, and cannot remove them again on a file it may
// not write. Only then is the main connection made, and its first
// statements only read: the project tables are looked up and the file's
// pages checked, before the journal mode, the pragmas or the upgrade write.
#pragma once

#include <QString>
#include <QStringList>

class TSqlDbConnection;

class TDocsDbFileCheck {
public:
  // The tables every project file has had in every generation; a database
  // without them belongs to another program.
  static const QStringList& ProjectTables();

  // Before connecting to an existing file: a readable regular file that
  // starts like an SQLite database, which this process may write, in a
  // folder it may write (SQLite keeps its -wal and -shm files there).
  static void BeforeConnect(const QString& aFile);
  // Before creating a new file: its folder exists and may be written.
  static void BeforeCreate(const QString& aFile);
  // On the freshly connected main connection of an existing file, reading
  // only: holding the project tables, and sound. A write-ahead log
  // that holds changes of an earlier session is left as it is when the file
  // is refused. Raises the refusal; the caller disconnects.
  // With aMayLeavePageCheck, the check of the pages is left to the caller
  // (true returned) when the file is in write-ahead mode, so that it can run
  // beside other reading; the caller must have its answer before anything
  // writes, and turns the checkpoint on close back on once it is sound.
  static bool AfterConnect(TSqlDbConnection& aConnection, const QString& aFile, bool aMayLeavePageCheck = false);

  // The check of the file's pages (SQLite's quick check): empty when sound,
  // else the first thing SQLite found. Raises what SQLite raises.
  static QString PageCheck(TSqlDbConnection& aConnection);

  // Whether the calling process may write the path (its effective ids,
  // read-only file systems included).
  static bool MayWrite(const QString& aPath);
};
