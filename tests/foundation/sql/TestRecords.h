// Record classes of the ORM tests.
#pragma once

#include "ZuBaseRecordU.h"
#include "ZuOptionRecordU.h"
#include "ZuSQLRestServerDBU.h"

class TSQLTestNote : public TZuBaseRecord {
public:
  QString Title;
  qint64 Count = 0;
  double Score = 0;
  bool Done = false;
  TDateTime Stamp = 0;
  QByteArray Data;

  static const TZuRecordClass& Class();
  const TZuRecordClass& RecordClass() const override { return Class(); }
};

// The same table with one column more, as a later program version has it.
class TSQLTestNoteV2 : public TSQLTestNote {
public:
  QString Extra;
  static const TZuRecordClass& Class();
  const TZuRecordClass& RecordClass() const override { return Class(); }
};

// A record whose texts compare case-sensitively.
class TSQLCasedRecord : public TZuBaseRecord {
public:
  QString Name;
  TDateTime When = 0;
  static const TZuRecordClass& Class();
  const TZuRecordClass& RecordClass() const override { return Class(); }
};

std::shared_ptr<TZuSQLModel> TestModel();
