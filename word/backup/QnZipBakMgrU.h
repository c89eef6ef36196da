// TQnZipBakMgr: the backup manager on a zip archive. The archive holds
// "Readme.txt", the index "Revision_index.ini" (UTF-16LE, one section
// "REV n" per revision) and one folder "REV nnnnnnn <name>" per revision with
// the project file and, when there are remarks, "Revision_remarks.txt".
//
// Every operation opens the archive, works and closes it. A backup changes
// the archive all or nothing; listing and restoring only read it.
#pragma once

#include "QnBackupMgrU.h"
#include "QnIniFileU.h"

class TQnBackupZip;

class TQnZipBakMgr : public TQnBakMgrBase {
public:
  // Entries read into memory (the index, remarks) are never larger.
  static constexpr qint64 cMaxSmallEntry = 16 * 1024 * 1024;
  static const QString cIndexEntry;
  static const QString cReadmeEntry;
  static const QString cRemarksEntry;

  explicit TQnZipBakMgr(const QString& aBakFile) : TQnBakMgrBase(aBakFile) {}
  // The factory the application object hands out.
  static TQnBakMgrClass Class();

  int BackupProject(const TQnBackupParams& aBakParams, bool aWaitUntilFinished) override;
  bool RestoreProject(int aRev, const QString& aTargetPrjFile) override;
  bool DeleteRevision(int aRev) override;
  QString GetDefaultRevName() override;
  std::unique_ptr<TQnRevList> GetRevionList() override;

protected:
  // The steps of a backup inside the archive's update; each raises on
  // failure and the update is then dropped.
  virtual void AddProjectFileToArchive(TQnBackupZip& aZip, const QString& aEntry, const QString& aSnapshot,
                                       const QString& aPrjFile, int aRev);
  virtual void AddRemarksToArchive(TQnBackupZip& aZip, const QString& aFolder, const QString& aRemark,
                                   TDateTime aStartTime, int aRev);
  virtual void UpdateRevIndex(TQnBackupZip& aZip, TQnIniFile& aIndex, int aRev, const QString& aRevName,
                              TDateTime aStartTime, const QString& aEntry, const QString& aRemark);

private:
  // The archive's index; empty when it has none.
  static TQnIniFile ExtractRevIndex(const TQnBackupZip& aZip);
  // 1 + the highest number among the index's sections and the folders.
  static int GetNextRevNo(const TQnBackupZip& aZip, const TQnIniFile& aIndex);
  // Takes the online backup of the project into aSnapshot and checks it.
  static bool TakeSnapshot(const TQnBackupParams& aBakParams, bool aWaitUntilFinished, const QString& aSnapshot);
  void CheckWritableArchive() const;
};
