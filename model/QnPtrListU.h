// A list of objects it never owns (documents, projects), with the list
// operations the views expect by name, and the index check every model list
// shares.
#pragma once

#include "SysUtilsU.h"

#include <algorithm>
#include <vector>

// Raises EListError for an index outside 0..aCount-1.
inline void QnCheckListIndex(qint32 aIndex, qint32 aCount) {
  if (aIndex < 0 || aIndex >= aCount)
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(aIndex));
}

template <typename T>
class TQnPtrList {
public:
  qint32 Add(T* aItem) {
    FItems.push_back(aItem);
    return Count() - 1;
  }
  void Insert(qint32 aIndex, T* aItem) {
    if (aIndex != Count()) QnCheckListIndex(aIndex, Count());
    FItems.insert(FItems.begin() + aIndex, aItem);
  }
  void Delete(qint32 aIndex) {
    QnCheckListIndex(aIndex, Count());
    FItems.erase(FItems.begin() + aIndex);
  }
  // Removes the first occurrence; returns where it stood, or -1.
  qint32 Remove(const T* aItem) {
    const qint32 i = IndexOf(aItem);
    if (i >= 0) Delete(i);
    return i;
  }
  qint32 IndexOf(const T* aItem) const {
    auto it = std::find(FItems.begin(), FItems.end(), aItem);
    return it == FItems.end() ? -1 : qint32(it - FItems.begin());
  }
  bool Contains(const T* aItem) const { return IndexOf(aItem) >= 0; }
  void Clear() { FItems.clear(); }
  qint32 Count() const { return qint32(FItems.size()); }
  bool IsEmpty() const { return Count() < 1; }
  T* First() const { return GetItem(0); }
  T* Last() const { return GetItem(Count() - 1); }
  T* GetItem(qint32 aIndex) const {
    QnCheckListIndex(aIndex, Count());
    return FItems[size_t(aIndex)];
  }
  void SetItem(qint32 aIndex, T* aItem) {
    QnCheckListIndex(aIndex, Count());
    FItems[size_t(aIndex)] = aItem;
  }
  T* operator[](qint32 aIndex) const { return GetItem(aIndex); }

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

private:
  std::vector<T*> FItems;
};
