/*
 * Reads the recent projects from the table into an owning list, and writes or deletes rows of the
 * table directly. The two sides are not linked: SaveProjectInfo and DeleteProjectInfo leave FItems
 * alone, so the list shows their effect only after another ReadFromDb. Both go through RunQuietly
 * and so return true even when the write failed, while an error in reading reaches the caller.
 */
#include "QnProjectInfoU.h"

#include "QnPtrListU.h"
#include "QnSqlTransU.h"
#include "SQLite3StatementU.h"
#include "ZuDateTimeUtilsU.h"
#include "ZuLogger.h"
#include "ZuMormotUtils.h"

#include <QFileInfo>

// A column name cannot be bound as a parameter, so it is put into the SQL text; taking it from
// this fixed set keeps other text out. A value outside the enum falls through to the raise.
QString QnProjectInfoSortColumn(TQnProjectInfoSortType aSortType) {
  switch (aSortType) {
    case TQnProjectInfoSortType::stByProjetName: return QStringLiteral("ProjectName");
    case TQnProjectInfoSortType::stByLastClosedTime: return QStringLiteral("LastClosed");
    case TQnProjectInfoSortType::stByCreatedTime: return QStringLiteral("Created");
    case TQnProjectInfoSortType::stByModifiedTime: return QStringLiteral("LastModified");
  }
  throw EArgumentException(QStringLiteral("Unknown sort type of the recent projects"));
}

TQnProjectInfoList::TQnProjectInfoList(TSqlDbConnectionProperties& aDb) : FDb(aDb) {}

bool TQnProjectInfoList::ReadFromDb(TQnProjectInfoSortType aSortType, bool aIgnoreMissingFiles) {
  // Frees the items, so pointers got earlier from GetItem or GetProjectInfoByFileName are dangling
  // after this call.
  Clear();
  const QString sql = QStringLiteral("select FileName, ProjectName from Projects order by %1 desc")
                          .arg(QuoteSqlIdentifier(QnProjectInfoSortColumn(aSortType)));
  auto stmt = FDb.MainConnection().Prepare(sql);
  while (stmt->Step()) {
    const QString fileName = stmt->ColumnText(0);
    if (!aIgnoreMissingFiles && !QFileInfo(fileName).isFile()) continue;
    auto* info = new TQnProjectInfo;
    info->FileName = fileName;
    // completeBaseName cuts at the last dot only: "/docs/My.Novel.abc" gives "My.Novel".
    info->ProjectName = QFileInfo(fileName).completeBaseName();
    Add(info);
  }
  return true;
}

// Holds back only what derives from std::exception; anything else thrown by aWork passes through
// to the caller.
void TQnProjectInfoList::RunQuietly(const QString& aWhat, const std::function<void()>& aWork) {
  try {
    QnRunInTransaction(FDb.MainConnection(), aWork);
  } catch (const std::exception& e) {
    TZuLogger::LogCaughtException(ExceptionClassName(e), ExceptionMessage(e), aWhat);
  }
}

bool TQnProjectInfoList::SaveProjectInfo(const TQnProjectInfo& aPrj) {
  RunQuietly(QStringLiteral("TQnProjectInfoList.SaveProjectInfo"), [&] {
    auto stmt = FDb.MainConnection().Prepare(QStringLiteral(
        "replace into Projects(FileName, ProjectName, Created, LastClosed,  LastModified) values(?, ?, ?, ?, ?)"));
    // The values follow the column order of the statement. The row is replaced as a whole, so aPrj
    // has to carry all three dates: one left at 0 overwrites the stored one.
    stmt->BindAll({aPrj.FileName, aPrj.ProjectName, DateTimeToJulianDate(aPrj.Created),
                   DateTimeToJulianDate(aPrj.LastClosed), DateTimeToJulianDate(aPrj.LastModified)});
    stmt->StepCode();
    if (!IsLastStepOk(*stmt)) RaiseUnexpectedStepCode(*stmt, SqliteCode::Done);
  });
  return true;
}

bool TQnProjectInfoList::DeleteProjectInfo(const TQnProjectInfo& aPrj) {
  RunQuietly(QStringLiteral("TQnProjectInfoList.DeleteProjectInfo"), [&] {
    // SaveProjectInfo can leave "Novel.abc" and "novel.abc" as two rows; one call here removes
    // both.
    auto stmt = FDb.MainConnection().Prepare(
        QStringLiteral("delete from Projects where lower(FileName) = lower(?)"));
    stmt->BindText(1, aPrj.FileName);
    stmt->StepCode();
    if (!IsLastStepOk(*stmt)) RaiseUnexpectedStepCode(*stmt, SqliteCode::Done);
  });
  return true;
}

TQnProjectInfo* TQnProjectInfoList::GetProjectInfoByFileName(const QString& aFileName) const {
  for (const auto& item : FItems)
    if (item->FileName.compare(aFileName, Qt::CaseInsensitive) == 0) return item.get();
  return nullptr;
}

// Calls are not counted: after two StartTrans the first CommitTrans already ends the transaction,
// and the second does nothing.
void TQnProjectInfoList::StartTrans(bool /*aMaximizeSpeed*/) {
  TSqlDbConnection& c = FDb.MainConnection();
  if (!c.InTransaction()) c.StartTransaction();
}

void TQnProjectInfoList::CommitTrans() {
  TSqlDbConnection& c = FDb.MainConnection();
  if (c.InTransaction()) c.Commit();
}

void TQnProjectInfoList::RollbackTrans() {
  TSqlDbConnection& c = FDb.MainConnection();
  if (c.InTransaction()) c.Rollback();
}

qint32 TQnProjectInfoList::Add(TQnProjectInfo* aItem) {
  FItems.emplace_back(aItem);
  return Count() - 1;
}

TQnProjectInfo* TQnProjectInfoList::GetItem(qint32 aIndex) const {
  // Checked before the cast, since size_t would turn -1 into a huge index.
  QnCheckListIndex(aIndex, Count());
  return FItems[size_t(aIndex)].get();
}

void TQnProjectInfoList::SetItem(qint32 aIndex, TQnProjectInfo* aItem) {
  QnCheckListIndex(aIndex, Count());
  FItems[size_t(aIndex)].reset(aItem);
}
