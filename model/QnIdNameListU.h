// An owning list of a project's id-and-name entries (labels, statuses).
#pragma once

#include "QnPtrListU.h"

#include <QString>

#include <memory>
#include <vector>

template <typename T>
class TQnIdNameList {
public:
  TQnIdNameList() = default;
  TQnIdNameList(const TQnIdNameList&) = delete;
  TQnIdNameList& operator=(const TQnIdNameList&) = delete;

  // Takes ownership.
  qint32 Add(T* aItem) {
    FItems.emplace_back(aItem);
    return Count() - 1;
  }
  qint32 Count() const { return qint32(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  void Clear() { FItems.clear(); }
  void Delete(qint32 aIndex) {
    CheckIndex(aIndex);
    FItems.erase(FItems.begin() + aIndex);
  }
  T* GetItem(qint32 aIndex) const {
    CheckIndex(aIndex);
    return FItems[size_t(aIndex)].get();
  }
  // Takes ownership; the entry it replaces is freed.
  void SetItem(qint32 aIndex, T* aItem) {
    CheckIndex(aIndex);
    FItems[size_t(aIndex)].reset(aItem);
  }
  T* operator[](qint32 aIndex) const { return GetItem(aIndex); }
  // The name at that list position, or empty text outside the list.
  QString GetNameByIdx(qint32 aIdx) const {
    if (aIdx < 0 || aIdx >= Count()) return {};
    return FItems[size_t(aIdx)]->Name();
  }

  // The name of the entry with that id, or empty text when none has it (ids
  // and list positions part ways once an entry is removed).
  QString GetNameById(qint32 aId) const {
    for (const auto& item : FItems)
      if (item->Id() == aId) return item->Name();
    return {};
  }

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

private:
  void CheckIndex(qint32 aIndex) const { QnCheckListIndex(aIndex, Count()); }
  std::vector<std::unique_ptr<T>> FItems;
};
