#include "ZuOptionRecordU.h"

#include "ZuSQLRestServerDBU.h"
#include "ZuThreadSlotPoolU.h"

namespace {

// Frees what is left in the slots when the process ends.
TZuThreadSlotPool<TSQLZuOptionRecord>& pool() {
  static TZuThreadSlotPool<TSQLZuOptionRecord> p;
  return p;
}

}  // namespace

const TZuRecordClass& TSQLZuOptionRecord::Class() {
  static const TZuRecordClass c = [] {
    TZuRecordClass r = TZuRecordClass::Of<TSQLZuOptionRecord>(
        QStringLiteral("ZuOptionRecord"),
        {ZuColumn("OptionId", &TSQLZuOptionRecord::OptionId), ZuColumn("OptionValue", &TSQLZuOptionRecord::OptionValue)});
    r.CreateTableSpecificIndexes = [](TZuSQLRestServerDB& server) {
      server.CreateSQLIndex(TSQLZuOptionRecord::Class(), {QStringLiteral("OptionId")}, true);
    };
    return r;
  }();
  return c;
}

std::unique_ptr<TSQLZuOptionRecord> TSQLZuOptionRecord::AllocFromPool() {
  if (auto r = pool().Take()) return r;
  return std::make_unique<TSQLZuOptionRecord>();
}

void TSQLZuOptionRecord::ReturnToPool(std::unique_ptr<TSQLZuOptionRecord> aRecord) {
  if (!aRecord) return;
  // Option values may be private; a pooled record keeps none of them.
  aRecord->ID = 0;
  aRecord->OptionId.clear();
  aRecord->OptionValue.clear();
  aRecord->FillClose();
  pool().Give(std::move(aRecord));
}
