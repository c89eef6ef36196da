/*
 * Ties the submission record's fields to table columns and supplies the model and file name of the
 * per-user database.
 */
#include "AppDataDbU.h"

#include "QnGlobalU.h"
#include "ZuOptionRecordU.h"

const TZuRecordClass& TSQLExceptionSubmission::Class() {
  using R = TSQLExceptionSubmission;
  // Built once and kept for the program's run, so the address the model stores stays valid.
  static const TZuRecordClass c = TZuRecordClass::Of<R>(
      QStringLiteral("ExceptionSubmission"),
      {ZuColumn("ProdVerDigits", &R::ProdVerDigits), ZuColumn("ExceptionClassName", &R::ExceptionClassName),
       ZuColumn("ExceptionMsg", &R::ExceptionMsg), ZuColumn("HappenedCount", &R::HappenedCount),
       ZuColumn("ExceptionLocationCrc", &R::ExceptionLocationCrc), ZuColumn("CallStackCrc", &R::CallStackCrc)});
  return c;
}

std::shared_ptr<TZuSQLModel> TAppDataDb::CreateAppDataDbModel() {
  return std::make_shared<TZuSQLModel>(
      QStringLiteral("root"),
      std::vector<const TZuRecordClass*>{&TSQLZuOptionRecord::Class(), &TSQLExceptionSubmission::Class()});
}

// The delimiter is added only when missing: "/a" and "/a/" both give "/a/QuillnestUserDataEx.db".
QString TAppDataDb::GetAppDataDbFileName() { return IncludeTrailingPathDelimiter(GetAppDataFolder()) + cFileName; }
