// The per-user application database "QuillnestUserDataEx.db" in the per-user
// folder: named options and the issue-report submissions, kept through the
// record layer.
#pragma once

#include "BaseAppDataDbU.h"
#include "ZuBaseRecordU.h"

// One issue report that was submitted, so repeats can be counted.
class TSQLExceptionSubmission : public TZuBaseRecord {
public:
  QString ProdVerDigits;
  QString ExceptionClassName;
  QString ExceptionMsg;
  qint32 HappenedCount = 0;
  qint32 ExceptionLocationCrc = 0;
  qint32 CallStackCrc = 0;

  // Table "ExceptionSubmission".
  static const TZuRecordClass& Class();
  const TZuRecordClass& RecordClass() const override { return Class(); }
};

class TAppDataDb : public TBaseAppDataDb {
public:
  static inline const QString cFileName = QStringLiteral("QuillnestUserDataEx.db");

  using TBaseAppDataDb::TBaseAppDataDb;

  // Root "root"; the tables of TSQLZuOptionRecord and TSQLExceptionSubmission.
  static std::shared_ptr<TZuSQLModel> CreateAppDataDbModel();
  // The per-user folder + "/QuillnestUserDataEx.db".
  static QString GetAppDataDbFileName();
};
