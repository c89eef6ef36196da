// The base of the per-user application database: a REST/ORM server over a
// file in the user's roaming application-data folder, created only through
// CreateAppDataDbInstance. A subclass names its model and file by hiding the
// two class operations with its own.
#pragma once

#include "ZuSQLRestServerDBU.h"

class TBaseAppDataDb : public TZuSQLRestServerDB {
public:
  static constexpr int cPageSize = 4096;
  static constexpr int cPageCacheSize = 10000;

  using TZuSQLRestServerDB::TZuSQLRestServerDB;

  // The model of the database; the base has none.
  static std::shared_ptr<TZuSQLModel> CreateAppDataDbModel() { return nullptr; }
  // The roaming application-data folder, a delimiter, and the file name of
  // the running module (the library when this code runs in one).
  static QString GetAppDataDbFileName();

  // A new, opened instance of T over T's file with T's model, 4096-byte
  // pages and a cache of 10000 pages. Raises when T has no model.
  template <class T>
  static std::unique_ptr<T> CreateAppDataDbInstance() {
    std::shared_ptr<TZuSQLModel> model = T::CreateAppDataDbModel();
    if (!model) throw Exception(QStringLiteral("CreateAppDataDbModel must create the needed database model!"));
    return TZuSQLRestServerDB::Create<T>(std::move(model), T::GetAppDataDbFileName(), cPageSize, cPageCacheSize);
  }
};
