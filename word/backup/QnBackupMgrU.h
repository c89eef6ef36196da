// The backup manager of one archive: a project saved as numbered revisions,
// listed, and restored over the project file. The application object hands
// out a factory (TQnBakMgrClass); callers make one manager per operation.
#pragma once

#include "SysUtilsU.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class IDocsDb;

struct TQnBackupParams {
  QString PrjFile;         // full path of the project file
  QString OpenFormatFile;  // not used by the zip manager
  QString TextFormatFile;  // not used by the zip manager
  std::shared_ptr<IDocsDb> PrjDb;  // the open project file, for the online backup
  QString RevName;         // empty: the manager derives one
  QString Remark;          // may be empty
};

// One revision as read back from the archive's index.
struct TQnRev {
  int Rev = -1;
  QString RevName;
  QString Remarks;
  TDateTime RevTime = 0;
};

class TQnRevList {
public:
  int Count() const { return int(FItems.size()); }
  bool IsEmpty() const { return Count() < 1; }
  const TQnRev& GetItem(int aIndex) const { return FItems.at(size_t(aIndex)); }
  void SetItem(int aIndex, const TQnRev& aRev) { FItems.at(size_t(aIndex)) = aRev; }
  void Add(const TQnRev& aRev) { FItems.push_back(aRev); }

private:
  std::vector<TQnRev> FItems;
};

// What the application object hands out. The archive is the one the
// manager was made for.
class IQnBackupMgr {
public:
  virtual ~IQnBackupMgr() = default;
  // The new revision's number; -1 when no snapshot of the project could be
  // taken. Problems with the archive raise; the archive then stays as it was.
  virtual int BackupProject(const TQnBackupParams& aBakParams, bool aWaitUntilFinished) = 0;
  // Puts revision aRev in place of aTargetPrjFile; false leaves it untouched.
  virtual bool RestoreProject(int aRev, const QString& aTargetPrjFile) = 0;
  virtual bool DeleteRevision(int aRev) = 0;
  virtual QString GetDefaultRevName() = 0;
  // Every revision of the index; nullptr when there are none.
  virtual std::unique_ptr<TQnRevList> GetRevionList() = 0;
};

// The base of the managers: holds the archive path; does nothing.
class TQnBakMgrBase : public IQnBackupMgr {
public:
  explicit TQnBakMgrBase(const QString& aBakFile) : FBakFile(aBakFile) {}
  const QString& BakFile() const { return FBakFile; }

  int BackupProject(const TQnBackupParams&, bool) override { return -1; }
  bool RestoreProject(int, const QString&) override { return false; }
  bool DeleteRevision(int) override { return false; }
  QString GetDefaultRevName() override { return QString(); }
  std::unique_ptr<TQnRevList> GetRevionList() override { return nullptr; }

private:
  QString FBakFile;
};

// Makes a manager for an archive.
using TQnBakMgrClass = std::function<std::shared_ptr<IQnBackupMgr>(const QString& aBakFile)>;
