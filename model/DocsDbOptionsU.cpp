// TDocsDb: project options (key/value texts, keys compared without regard to
// ASCII case) and the stored tab layout with its per-tab settings.
#include "DocsDbU.h"

#include "DocsDbSqlU.h"
#include "SQLite3StatementU.h"
#include "ZuMormotUtils.h"

// ---------------------------------------------------------------- options

bool TDocsDb::readOption(const QString& aOptionKey, QString& aValue) {
  auto stmt = Connection().Prepare(QStringLiteral("Select OptionValue from ProjectOptions where lower(OptionKey)=?"));
  stmt->BindText(1, aOptionKey.toLower());
  if (!stmt->Step()) return false;
  aValue = stmt->ColumnText(0);
  return true;
}

bool TDocsDb::ProjectOptionExists(const QString& aOptionKey) {
  QString value;
  return readOption(aOptionKey, value);
}

QString TDocsDb::ReadProjectStrOption(const QString& aOptionKey) {
  QString value;
  readOption(aOptionKey, value);
  return value;
}

bool TDocsDb::ReadProjectBoolOption(const QString& aOptionKey, bool aDefault) {
  QString value;
  if (!readOption(aOptionKey, value)) return aDefault;
  return value.trimmed().toLongLong() != 0;
}

qint32 TDocsDb::ReadProjectIntOption(const QString& aOptionKey) {
  QString value;
  if (!readOption(aOptionKey, value)) return -1;
  return qint32(value.trimmed().toLongLong());
}

bool TDocsDb::writeOption(const QString& aOptionKey, const QString& aValue) {
  bool ok = false;
  WrapWithTransaction([&] {
    TSqlDbConnection& c = FProps->MainConnection();
    // Keys are read without regard to case, so a key written in another
    // case replaces the old row instead of standing beside it.
    ExecChecked(c, QStringLiteral("delete from ProjectOptions where lower(OptionKey)=? and OptionKey<>?"),
                {aOptionKey.toLower(), aOptionKey});
    ok = ExecAnswered(c, QStringLiteral("replace into ProjectOptions (OptionKey, OptionValue) values (?,?)"),
                      {aOptionKey, aValue});
  });
  return ok;
}

bool TDocsDb::SaveProjectStrOption(const QString& aOptionKey, const QString& aOptionValue) {
  CheckConnected();
  return writeOption(aOptionKey, aOptionValue);
}

bool TDocsDb::SaveProjectBoolOption(const QString& aOptionKey, bool aOptionValue) {
  return writeOption(aOptionKey, aOptionValue ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TDocsDb::SaveProjectIntOption(const QString& aOptionKey, qint32 aOptionValue) {
  return writeOption(aOptionKey, QString::number(aOptionValue));
}

// ---------------------------------------------------------------- tabs

void TDocsDb::ClearLastOpnedTabs() {
  TSqlDbConnection& c = Connection();
  ExecChecked(c, QStringLiteral("delete from Tabs"));
  ExecChecked(c, QStringLiteral("delete from TabSettings"));
}

bool TDocsDb::SaveTabList(TQnTabInfoArray& aTabArray) {
  TSqlDbConnection& c = Connection();
  for (TQnTabInfo& tab : aTabArray) {
    if (!ExecAnswered(c, QStringLiteral("replace into Tabs (TabGroup, TabIdx, TabTypeName) values (?, ?, ?)"),
                      {tab.TabGroup, tab.TabIdx, tab.TabTypeName}))
      return false;
    tab.TabUidInDb = qint32(c.LastInsertRowId());
  }
  return true;
}

TQnTabInfoArray TDocsDb::ReadTabList(qint32 aTabGroup) {
  auto stmt = Connection().Prepare(
      QStringLiteral("Select rowid, TabIdx, TabTypeName from Tabs where TabGroup=? order by TabIdx"));
  stmt->BindInt64(1, aTabGroup);
  TQnTabInfoArray tabs;
  while (stmt->Step()) {
    TQnTabInfo tab;
    tab.TabGroup = aTabGroup;
    tab.TabIdx = qint32(stmt->ColumnInt(1));
    tab.TabTypeName = stmt->ColumnText(2);
    tab.TabUidInDb = qint32(stmt->ColumnInt(0));
    tabs.append(tab);
  }
  return tabs;
}

bool TDocsDb::readTabSetting(qint32 aTabUid, const QString& aSettingId, QString& aValue) {
  if (aSettingId.trimmed().isEmpty()) return false;
  auto stmt =
      Connection().Prepare(QStringLiteral("Select SettingValue from TabSettings where TabId=? and SettingId=?"));
  stmt->BindAll({aTabUid, aSettingId});
  if (!stmt->Step()) return false;
  aValue = stmt->ColumnText(0);
  return true;
}

QString TDocsDb::ReadTabSettingStr(qint32 aTabUid, const QString& aSettingId) {
  QString value;
  readTabSetting(aTabUid, aSettingId, value);
  return value;
}

qint32 TDocsDb::ReadTabSettingInt(qint32 aTabUid, const QString& aSettingId) {
  QString value;
  if (!readTabSetting(aTabUid, aSettingId, value)) return 0;
  return qint32(value.trimmed().toLongLong());
}

bool TDocsDb::SaveTabSetting(qint32 aTabUid, const QString& aSettingId, const QString& aSettingValue) {
  if (aSettingId.trimmed().isEmpty()) return false;
  return ExecAnswered(Connection(),
                      QStringLiteral("replace into TabSettings (TabId, SettingId, SettingValue) values (?,?,?)"),
                      {aTabUid, aSettingId, aSettingValue});
}
