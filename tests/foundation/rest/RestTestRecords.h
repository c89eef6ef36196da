// Record classes and a client subclass of the REST client tests.
#pragma once

#include "ZuOptionRecordU.h"
#include "ZuSqlHttpClientU.h"

#include <atomic>

class TSQLRestNote : public TZuBaseRecord {
public:
  QString Title;
  qint64 Count = 0;
  QByteArray Data;

  static const TZuRecordClass& Class();
  const TZuRecordClass& RecordClass() const override { return Class(); }
};

// A table the test client does not know.
class TSQLForeignNote : public TZuBaseRecord {
public:
  QString Title;
  static const TZuRecordClass& Class();
  const TZuRecordClass& RecordClass() const override { return Class(); }
};

// A client class that overrides the root and the record classes, as an
// upload client does; it counts its living instances.
class TTestRestClient : public TZuSqlHttpClient {
public:
  explicit TTestRestClient(TZuSqlHttpClientSetup aSetup) : TZuSqlHttpClient(std::move(aSetup)) { ++Alive; }
  ~TTestRestClient() override { --Alive; }

  struct TClass : TZuSqlHttpClientClassOf<TTestRestClient> {
    QString ClassName() const override { return QStringLiteral("TTestRestClient"); }
    QString GetServerRootFolder() const override { return QStringLiteral("root"); }
    std::vector<const TZuRecordClass*> GetClientRecordClassArray() const override {
      return {&TSQLZuOptionRecord::Class(), &TSQLRestNote::Class()};
    }
  };
  static const TClass& Class() {
    static const TClass c;
    return c;
  }
  const TZuSqlHttpClientClass& ClientClass() const override { return Class(); }

  static inline std::atomic<int> Alive{0};
};
