// The schema of a project file: the tables a new file gets, in the order it
// gets them, and the in-place upgrade of older files (missing tables and
// columns, then the steps by schema generation, SQLite's user_version).
//
// Nothing here opens a transaction: callers run these inside one, so a
// failing step leaves the file as it was.
#pragma once

#include <QString>
#include <QStringList>

class TSqlDbConnectionProperties;

class TDocsDbSchema {
public:
  // The generation a file has after an upgrade. A new file stays at 0 until
  // it is first opened with the upgrade flag.
  static constexpr int cCurrentGeneration = 4;

  // The statements that build a new file, in order (tables, their indexes
  // and the seed rows of FormatVer and AllocatedDocIds).
  static QStringList NewFileStatements();
  static void CreateAll(TSqlDbConnectionProperties& aDb);

  // Adds missing tables and columns, then brings an older generation up to
  // the current one; a file already there is left alone.
  static void Upgrade(TSqlDbConnectionProperties& aDb);

  // The statement creating one of the tables the upgrade may add.
  static QString DocsFtsDdl();

private:
  static void addMissingTables(TSqlDbConnectionProperties& aDb);
  static void addMissingColumns(TSqlDbConnectionProperties& aDb);
  static void rebuildDocsFts(TSqlDbConnectionProperties& aDb);
  static void buildContentIndex(TSqlDbConnectionProperties& aDb);
  static void createContentIndexTables(TSqlDbConnectionProperties& aDb);
};
