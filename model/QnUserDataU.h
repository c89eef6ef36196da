// The per-user options file ("user_options.qnfile" in the per-user folder):
// the recent projects (table Projects), the user's options as key/value
// texts (table UserOptions), and the default status and label lists a new
// project receives.
#pragma once

#include "QnDocLabelU.h"
#include "QnDocStatusU.h"
#include "QnProjectInfoU.h"
#include "SQLite3DbU.h"

#include <QStringList>

#include <memory>

// The names of the default statuses (ids 0 to 9) and labels (ids 0 to 8) in
// id order. The shared image lists name their icons the same way.
const QStringList& QnDefaultDocStatusNames();
const QStringList& QnDefaultDocLabelNames();
// Append one entry per default name, the id being its position.
void GetDefaultDocStatusList(TQnDocStatusList& aList);
void GetDefaultDocLabelList(TQnDocLabelList& aList);

class TQnUserData {
public:
  // Fills the default lists and opens (creating when missing) the file;
  // busy time-out 3000 ms. A new file gets synchronous FULL and normal
  // locking; an existing one keeps its settings. Each missing table is
  // created, on every open (in one transaction). Raises when the file
  // cannot be opened or its tables cannot be made (a damaged file).
  explicit TQnUserData(const QString& aDbName);
  ~TQnUserData();
  TQnUserData(const TQnUserData&) = delete;
  TQnUserData& operator=(const TQnUserData&) = delete;

  TQnDocStatusList& DefaultDocStatuses() { return FDefaultDocStatuses; }
  TQnDocLabelList& DefaultDocLabels() { return FDefaultDocLabels; }
  TSqlDbConnectionProperties& Db() { return *FDb; }
  // Made on first use, over the same connection.
  TQnProjectInfoList& RecentProjects();

  // Keys are compared without regard to case. Reading never raises for a
  // missing key: false, aDefault, -1 and empty text respectively. A Boolean
  // is the stored value read as an integer, true when not 0.
  bool OptionExists(const QString& aOptionKey);
  bool ReadBoolOption(const QString& aOptionKey, bool aDefault);
  qint32 ReadIntOption(const QString& aOptionKey);
  QString ReadStrOption(const QString& aOptionKey);

  // Each key keeps one row whatever its letter case: rows of the same key
  // in any case are replaced by one with the key as given. Booleans are
  // stored as 0 or 1. Runs in a transaction of its own when none is open;
  // an error rolls back and raises. False without writing when the file is
  // not connected; else true.
  bool SaveBoolOption(const QString& aOptionKey, bool aOptionValue);
  bool SaveIntOption(const QString& aOptionKey, qint32 aOptionValue);
  bool SaveStrOption(const QString& aOptionKey, const QString& aOptionValue);

private:
  void CreateMissingTables();
  bool SaveOption(const QString& aOptionKey, const TSqlValue& aOptionValue);
  // The statement standing on the key's row, or nil when the key is missing.
  std::unique_ptr<TSqlDbStatement> ReadOption(const QString& aOptionKey);

  TQnDocStatusList FDefaultDocStatuses;
  TQnDocLabelList FDefaultDocLabels;
  std::unique_ptr<TSqlDbConnectionProperties> FDb;
  std::unique_ptr<TQnProjectInfoList> FRecentProjects;
};
