// TDocsDb: project options and the stored tab layout.
//
// Option keys are compared without regard to ASCII case. A write removes
// every row whose key matches in any case before it inserts, in one
// transaction, so a key never has two rows and the last write wins.
#include "DocsDbU.h"

#include "DocsDbSqlU.h"
#include "SQLite3StatementU.h"

namespace {

// The stored text of the option, or false when there is no row.
bool readOption(TSqlDbConnection& aConnection, const QString& aKey, QString& aValue) {
  // Both sides are lowercased, the column by SQLite and the key by the caller below, so "Theme"
  // finds a row stored as "THEME". When there is no row aValue is left as it was, and callers rely
  // on that for their defaults.
  auto r = aConnection.Prepare(QStringLiteral("Select OptionValue from ProjectOptions where lower(OptionKey)=?"));
  r->BindText(1, aKey.toLower());
  if (!r->Step()) return false;
  aValue = r->ColumnText(0);
  return true;
}

// Surrounding blanks are accepted, so " 12 " gives 12, while "12a", an empty text or a number
// beyond 32 bits fails and leaves aValue alone.
bool toInt(const QString& aText, qint32& aValue) {
  bool ok = false;
  const qint32 v = aText.trimmed().toInt(&ok);
  if (ok) aValue = v;
  return ok;
}

}  // namespace

// A missing option and one stored as empty text both give an empty string; ProjectOptionExists
// tells them apart.
QString TDocsDb::ReadProjectStrOption(const QString& aOptionKey) {
  QString value;
  readOption(Connection(), aOptionKey, value);
  return value;
}

// The default stands in only for a missing row. Stored text that is no number counts as 0 and so
// gives false, even when aDefault is true; "2" gives true.
bool TDocsDb::ReadProjectBoolOption(const QString& aOptionKey, bool aDefault) {
  QString text;
  if (!readOption(Connection(), aOptionKey, text)) return aDefault;
  qint32 v = 0;
  toInt(text, v);
  return v != 0;
}

// Gives -1 for a missing option and 0 for stored text that is no number. A stored "-1" therefore
// looks like a missing option.
qint32 TDocsDb::ReadProjectIntOption(const QString& aOptionKey) {
  QString text;
  qint32 v = -1;
  if (readOption(Connection(), aOptionKey, text) && !toInt(text, v)) v = 0;
  return v;
}

bool TDocsDb::ProjectOptionExists(const QString& aOptionKey) {
  QString unused;
  return readOption(Connection(), aOptionKey, unused);
}

// The key is stored in the spelling given here, since only the comparison ignores case: writing
// "THEME" over rows "Theme" and "theme" leaves the single row "THEME". The result is that of the
// insert alone.
bool TDocsDb::writeOption(const QString& aOptionKey, const QString& aOptionValue) {
  bool ok = false;
  WrapWithTransaction([&] {
    TSqlDbConnection& c = Connection();
    ExecChecked(c, QStringLiteral("delete from ProjectOptions where lower(OptionKey)=?"), {aOptionKey.toLower()});
    ok = ExecAnswered(c, QStringLiteral("insert into ProjectOptions (OptionKey, OptionValue) values (?,?)"),
                      {aOptionKey, aOptionValue});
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

// ------------------------------------------------------------ tabs

void TDocsDb::ClearLastOpnedTabs() {
  // Empties both tables for all tab groups. SQLite may give the rowids of deleted tabs to new
  // ones, and settings left behind could then be read as theirs.
  TSqlDbConnection& c = Connection();
  c.ExecuteNoResult(QStringLiteral("delete from Tabs"));
  c.ExecuteNoResult(QStringLiteral("delete from TabSettings"));
}

// Writes the new rowid back into each element of the caller's array. It stops at the first row
// that is not accepted; the tabs before it have then been written and carry their new ids.
bool TDocsDb::SaveTabList(TQnTabInfoArray& aTabArray) {
  CheckConnected();
  TSqlDbConnection& c = Connection();
  for (TQnTabInfo& tab : aTabArray) {
    if (!ExecAnswered(c, QStringLiteral("replace into Tabs (TabGroup, TabIdx, TabTypeName) values (?, ?, ?)"),
                      {tab.TabGroup, tab.TabIdx, tab.TabTypeName}))
      return false;
    // Taken anew on every save, because a replace that removes a conflicting row inserts the tab
    // again and can change its rowid.
    tab.TabUidInDb = qint32(c.LastInsertRowId());
  }
  return true;
}

// Gives the tabs in TabIdx order, with the rowid as TabUidInDb just as SaveTabList sets it; a
// group without tabs gives an empty array.
TQnTabInfoArray TDocsDb::ReadTabList(qint32 aTabGroup) {
  TQnTabInfoArray tabs;
  auto r = Connection().Prepare(
      QStringLiteral("Select rowid, TabIdx, TabTypeName from Tabs where TabGroup=? order by TabIdx"));
  r->BindInt64(1, aTabGroup);
  while (r->Step()) {
    TQnTabInfo tab;
    tab.TabGroup = aTabGroup;
    tab.TabUidInDb = qint32(r->ColumnInt(0));
    tab.TabIdx = qint32(r->ColumnInt(1));
    tab.TabTypeName = r->ColumnText(2);
    tabs.append(tab);
  }
  return tabs;
}

// A blank id is answered without a query, matching SaveTabSetting, which refuses to store one. The
// id is otherwise compared as given, blanks and case included.
QString TDocsDb::ReadTabSettingStr(qint32 aTabUid, const QString& aSettingId) {
  if (aSettingId.trimmed().isEmpty()) return {};
  auto r = Connection().Prepare(QStringLiteral("Select SettingValue from TabSettings where TabId=? and SettingId=?"));
  r->BindAll({aTabUid, aSettingId});
  return r->Step() ? r->ColumnText(0) : QString();
}

// Missing or non-numeric settings give 0, unlike ReadProjectIntOption, where a missing row gives
// -1.
qint32 TDocsDb::ReadTabSettingInt(qint32 aTabUid, const QString& aSettingId) {
  qint32 v = 0;
  toInt(ReadTabSettingStr(aTabUid, aSettingId), v);
  return v;
}

bool TDocsDb::SaveTabSetting(qint32 aTabUid, const QString& aSettingId, const QString& aSettingValue) {
  if (aSettingId.trimmed().isEmpty()) return false;
  return ExecAnswered(Connection(),
                      QStringLiteral("replace into TabSettings (TabId, SettingId, SettingValue) values (?,?,?)"),
                      {aTabUid, aSettingId, aSettingValue});
}
