#include "ZuOptionRecordU.h"

#include "ZuSQLRestServerDBU.h"

#include <array>
#include <atomic>
#include <functional>
#include <thread>

namespace {

constexpr size_t cPoolSlots = 5;

// Frees what is left in the slots when the process ends.
struct TPool {
  std::array<std::atomic<TSQLZuOptionRecord*>, cPoolSlots> Slots{};
  ~TPool() {
    for (auto& s : Slots) delete s.exchange(nullptr);
  }
};

TPool& pool() {
  static TPool p;
  return p;
}

std::atomic<TSQLZuOptionRecord*>& slotOfThisThread() {
  return pool().Slots[std::hash<std::thread::id>()(std::this_thread::get_id()) % cPoolSlots];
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
  if (TSQLZuOptionRecord* r = slotOfThisThread().exchange(nullptr)) return std::unique_ptr<TSQLZuOptionRecord>(r);
  return std::make_unique<TSQLZuOptionRecord>();
}

void TSQLZuOptionRecord::ReturnToPool(std::unique_ptr<TSQLZuOptionRecord> aRecord) {
  if (!aRecord) return;
  // Option values may be private; a pooled record keeps none of them.
  aRecord->ID = 0;
  aRecord->OptionId.clear();
  aRecord->OptionValue.clear();
  aRecord->FillClose();
  auto& slot = slotOfThisThread();
  if (slot.load() != nullptr) return;  // occupied: the record is freed
  delete slot.exchange(aRecord.release());
}
