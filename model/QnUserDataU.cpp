/*
 * Keeps the per-user options, recent projects and default lists behind one SQLite connection.
 * Construction fills the default lists, opens the file and makes missing tables, so the read and
 * save calls can rely on both tables. The typed readers go through ReadOption and the typed savers
 * through SaveOption, which is where key matching is decided. The recent-projects list borrows the
 * same connection and is made only on demand.
 */
#include "QnUserDataU.h"

#include "QnSqlTransU.h"
#include "SQLite3StatementU.h"
#include "ZuMormotUtils.h"

#include <QFileInfo>

namespace {

constexpr int cBusyTimeoutMs = 3000;

const QString cCreateProjects = QStringLiteral(
    "CREATE TABLE Projects (FileName TEXT NOT NULL ON CONFLICT REPLACE, ProjectName TEXT NOT NULL, "
    "Created REAL NOT NULL, LastClosed REAL NOT NULL, LastModified REAL NOT NULL, "
    "CONSTRAINT [sqlite_autoindex_Projects_1] PRIMARY KEY ([FileName]))");
// The primary key tells letter case apart, so it alone would accept "Theme" and "theme" as two
// rows; SaveOption prevents that.
const QString cCreateUserOptions = QStringLiteral(
    "CREATE TABLE UserOptions (OptionKey TEXT NOT NULL, OptionValue TEXT, "
    "CONSTRAINT [sqlite_autoindex_UserOptions_1] PRIMARY KEY ([OptionKey]))");

template <class TList, class TItem>
void FillFromNames(TList& aList, const QStringList& aNames) {
  // Ids restart at 0 on each call and nothing is cleared first, so filling a list twice repeats
  // every id.
  for (qint32 i = 0; i < aNames.size(); ++i) aList.Add(new TItem(i, aNames[i]));
}

}  // namespace

const QStringList& QnDefaultDocStatusNames() {
  static const QStringList names = {
      QStringLiteral("N/A"),         QStringLiteral("Done"),         QStringLiteral("Important"),
      QStringLiteral("Approved"),    QStringLiteral("In Progress"),  QStringLiteral("Needs Review"),
      QStringLiteral("Waiting On"),  QStringLiteral("TO DO"),        QStringLiteral("Status 1"),
      QStringLiteral("Status 2")};
  return names;
}

const QStringList& QnDefaultDocLabelNames() {
  static const QStringList names = {
      QStringLiteral("N/A"),   QStringLiteral("Concept"), QStringLiteral("Scene"),
      QStringLiteral("Character"), QStringLiteral("Place"), QStringLiteral("Event"),
      QStringLiteral("Label 1"),   QStringLiteral("Label 2"), QStringLiteral("Label 3")};
  return names;
}

void GetDefaultDocStatusList(TQnDocStatusList& aList) {
  FillFromNames<TQnDocStatusList, TQnDocStatus>(aList, QnDefaultDocStatusNames());
}

void GetDefaultDocLabelList(TQnDocLabelList& aList) {
  FillFromNames<TQnDocLabelList, TQnDocLabel>(aList, QnDefaultDocLabelNames());
}

TQnUserData::TQnUserData(const QString& aDbName) : FDb(std::make_unique<TSqlDbConnectionProperties>(aDbName)) {
  GetDefaultDocStatusList(FDefaultDocStatuses);
  GetDefaultDocLabelList(FDefaultDocLabels);
  // Checked before Connect, which creates a missing file and would make every file look old.
  const bool isNew = !QFileInfo::exists(aDbName);
  TSqlDbConnection& c = FDb->MainConnection();
  c.Connect();
  c.SetBusyTimeout(cBusyTimeoutMs);
  if (isNew) {
    c.SetSynchronous(TSqlSynchronous::Full);
    c.SetLockingModeNormal(true);
  }
  CreateMissingTables();
}

TQnUserData::~TQnUserData() {
  // The list works over FDb's connection, so it goes before the connection is closed.
  FRecentProjects.reset();
  if (FDb->MainConnection().IsConnected()) FDb->MainConnection().Disconnect();
}

void TQnUserData::CreateMissingTables() {
  // If the second table cannot be made, the first is rolled back too.
  QnRunInTransaction(FDb->MainConnection(), [this] {
    if (!TableExistsInDb(*FDb, QStringLiteral("Projects"))) FDb->MainConnection().ExecuteNoResult(cCreateProjects);
    if (!TableExistsInDb(*FDb, QStringLiteral("UserOptions")))
      FDb->MainConnection().ExecuteNoResult(cCreateUserOptions);
  });
}

TQnProjectInfoList& TQnUserData::RecentProjects() {
  if (!FRecentProjects) FRecentProjects = std::make_unique<TQnProjectInfoList>(*FDb);
  return *FRecentProjects;
}

std::unique_ptr<TSqlDbStatement> TQnUserData::ReadOption(const QString& aOptionKey) {
  // Both sides go through SQLite's lower(), so reading and saving agree on
  // what "the same key" is.
  auto stmt = FDb->MainConnection().Prepare(
      QStringLiteral("Select OptionValue from UserOptions where lower(OptionKey)=lower(?)"));
  // Parameters count from 1, while the readers' columns count from 0.
  stmt->BindText(1, aOptionKey);
  if (!stmt->Step()) return nullptr;
  return stmt;
}

bool TQnUserData::OptionExists(const QString& aOptionKey) { return ReadOption(aOptionKey) != nullptr; }

bool TQnUserData::ReadBoolOption(const QString& aOptionKey, bool aDefault) {
  auto row = ReadOption(aOptionKey);
  // The default stands in only for a missing row; a stored 0 gives false even when aDefault is
  // true.
  return row ? row->ColumnInt(0) != 0 : aDefault;
}

qint32 TQnUserData::ReadIntOption(const QString& aOptionKey) {
  auto row = ReadOption(aOptionKey);
  // A stored -1 looks the same as a missing key; OptionExists tells them apart.
  return row ? qint32(row->ColumnInt(0)) : -1;
}

QString TQnUserData::ReadStrOption(const QString& aOptionKey) {
  auto row = ReadOption(aOptionKey);
  return row ? row->ColumnText(0) : QString();
}

bool TQnUserData::SaveOption(const QString& aOptionKey, const TSqlValue& aOptionValue) {
  TSqlDbConnection& c = FDb->MainConnection();
  if (!c.IsConnected()) return false;
  QnRunInTransaction(c, [&] {
    // The delete removes spellings the replace would miss: with "Theme" stored, saving "theme"
    // would otherwise leave two rows, and ReadOption takes whichever comes first. Sharing one
    // transaction keeps the old value when a failed replace is rolled back.
    c.ExecuteNoResult(QStringLiteral("delete from UserOptions where lower(OptionKey)=lower(?)"), {aOptionKey});
    c.ExecuteNoResult(QStringLiteral("replace into UserOptions (OptionKey, OptionValue) values (?,?)"),
                      {aOptionKey, aOptionValue});
  });
  return true;
}

bool TQnUserData::SaveBoolOption(const QString& aOptionKey, bool aOptionValue) {
  return SaveOption(aOptionKey, aOptionValue ? 1 : 0);
}

bool TQnUserData::SaveIntOption(const QString& aOptionKey, qint32 aOptionValue) {
  return SaveOption(aOptionKey, aOptionValue);
}

bool TQnUserData::SaveStrOption(const QString& aOptionKey, const QString& aOptionValue) {
  return SaveOption(aOptionKey, aOptionValue);
}
