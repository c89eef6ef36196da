// One named option of a per-user database ("OptionId" -> "OptionValue"), and
// a small lock-free pool of such records so repeated option writes of a
// thread reuse one record.
#pragma once

#include "ZuBaseRecordU.h"

class TSQLZuOptionRecord : public TZuBaseRecord {
public:
  QString OptionId;
  QString OptionValue;

  // Table "ZuOptionRecord" with a unique index on OptionId.
  static const TZuRecordClass& Class();
  const TZuRecordClass& RecordClass() const override { return Class(); }

  // The calling thread's pooled record (taken with an atomic exchange), or a
  // new one when its slot is empty.
  static std::unique_ptr<TSQLZuOptionRecord> AllocFromPool();
  // Puts the record back (its values cleared) into the thread's slot, or
  // frees it when the slot is occupied; nullptr is ignored.
  static void ReturnToPool(std::unique_ptr<TSQLZuOptionRecord> aRecord);
};
