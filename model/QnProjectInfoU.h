// The recent-projects list of the per-user options file: one entry per
// project file (table Projects), read in a chosen order and written when a
// project closes.
#pragma once

#include "SQLite3DbU.h"
#include "SysUtilsU.h"

#include <QString>

#include <memory>
#include <vector>

// One recent project.
class TQnProjectInfo {
public:
  QString ProjectName;
  QString FileName;
  TDateTime Created = 0;
  TDateTime LastModified = 0;
  TDateTime LastClosed = 0;
};

// The order of the list; each sorts descending by one column.
enum class TQnProjectInfoSortType {
  stByProjetName,      // ProjectName
  stByLastClosedTime,  // LastClosed
  stByCreatedTime,     // Created
  stByModifiedTime,    // LastModified
};

// The column a sort type orders by: a fixed name, never text from outside.
QString QnProjectInfoSortColumn(TQnProjectInfoSortType aSortType);

// An owning list of recent projects bound to the connection of the per-user
// data (which outlives the list).
class TQnProjectInfoList {
public:
  explicit TQnProjectInfoList(TSqlDbConnectionProperties& aDb);
  TQnProjectInfoList(const TQnProjectInfoList&) = delete;
  TQnProjectInfoList& operator=(const TQnProjectInfoList&) = delete;

  // Clears the list and fills it from the file, newest (or greatest) first.
  // Unless aIgnoreMissingFiles, rows whose file is gone are left out (they
  // stay in the file). Each item gets its FileName and, as ProjectName, the
  // file's name without folder and extension; the stored name and the dates
  // are not read. Returns true.
  bool ReadFromDb(TQnProjectInfoSortType aSortType, bool aIgnoreMissingFiles);
  // Writes the entry (the file name is the key, compared as stored: a name
  // in another letter case is another row). Errors are rolled back and
  // swallowed, so a failed entry never disturbs closing a project. Returns
  // true.
  bool SaveProjectInfo(const TQnProjectInfo& aPrj);
  // Removes every row whose file name equals aPrj.FileName without regard
  // to case. Errors are rolled back and swallowed. Returns true.
  bool DeleteProjectInfo(const TQnProjectInfo& aPrj);
  // The first item whose FileName equals aFileName without regard to case,
  // or nil.
  TQnProjectInfo* GetProjectInfoByFileName(const QString& aFileName) const;

  // Transactions on the user data's connection: StartTrans acts only when
  // none is open, CommitTrans and RollbackTrans only when one is.
  // aMaximizeSpeed has no effect.
  void StartTrans(bool aMaximizeSpeed = false);
  void CommitTrans();
  void RollbackTrans();

  qint32 Count() const { return qint32(FItems.size()); }
  void Clear() { FItems.clear(); }
  // Takes ownership.
  qint32 Add(TQnProjectInfo* aItem);
  TQnProjectInfo* GetItem(qint32 aIndex) const;
  // Takes ownership; the entry it replaces is freed.
  void SetItem(qint32 aIndex, TQnProjectInfo* aItem);
  TQnProjectInfo* operator[](qint32 aIndex) const { return GetItem(aIndex); }

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

private:
  // Runs aWork in a transaction of its own when none is open; an error is
  // rolled back, reported to the log and swallowed.
  void RunQuietly(const QString& aWhat, const std::function<void()>& aWork);

  TSqlDbConnectionProperties& FDb;
  std::vector<std::unique_ptr<TQnProjectInfo>> FItems;
};
