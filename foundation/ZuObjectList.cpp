/*
 * Keeps raw object pointers in order, and the same object may stand in the list more than once.
 * Insert and removeAt change the vector first and then report to Notify, which deletes a removed
 * object if the list owns its objects and holds no further entry for it. Extraction reports
 * lnExtracted instead, which leaves the object to the caller. Moving, exchanging and sorting only
 * reorder entries and notify nobody.
 */
#include "ZuObjectList.h"

#include "ZuFastRttiUtilsU.h"
#include "ZuUtils.h"

#include <QSet>

#include <algorithm>

TZuObjectList::TZuObjectList(bool aOwnsObjects) : FOwnsObjects(aOwnsObjects) {}

TZuObjectList::~TZuObjectList() {
  try {
    Clear();
  } catch (...) {
    // An item's destructor must not take the program down with the list.
  }
}

// aAllowEnd admits the position after the last item, which is valid for inserting but not for
// reading: with 3 items, index 3 passes only when it is set, and 4 throws either way.
void TZuObjectList::checkIndex(int aIdx, bool aAllowEnd) const {
  if (aIdx < 0 || aIdx > Count() || (aIdx == Count() && !aAllowEnd))
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(aIdx));
}

TZuObject* TZuObjectList::Items(int aIdx) const {
  checkIndex(aIdx, false);
  return FItems[size_t(aIdx)];
}

int TZuObjectList::Add(TZuObject* aObj) {
  Insert(Count(), aObj);
  return Count() - 1;
}

void TZuObjectList::Insert(int aIdx, TZuObject* aObj) {
  checkIndex(aIdx, true);
  FItems.insert(FItems.begin() + aIdx, aObj);
  Notify(aObj, lnAdded);
}

void TZuObjectList::removeAt(int aIdx, TListNotification aAction) {
  TZuObject* item = FItems[size_t(aIdx)];
  // The entry must be gone before Notify runs, since its Contains check would otherwise find this
  // very entry and keep an owned object from being deleted.
  FItems.erase(FItems.begin() + aIdx);
  Notify(item, aAction);
}

void TZuObjectList::Delete(int aIdx) {
  checkIndex(aIdx, false);
  removeAt(aIdx, lnDeleted);
}

// Takes out the first entry only. The result is the index where it stood, or -1; in an owning list
// aObj may already be deleted on return.
int TZuObjectList::Remove(TZuObject* aObj) {
  const int idx = IndexOf(aObj);
  if (idx >= 0) removeAt(idx, lnDeleted);
  return idx;
}

TZuObject* TZuObjectList::Extract(TZuObject* aObj) {
  const int idx = IndexOf(aObj);
  if (idx < 0) return nullptr;
  removeAt(idx, lnExtracted);
  return aObj;
}

int TZuObjectList::IndexOf(const TZuObject* aObj) const {
  auto it = std::find(FItems.begin(), FItems.end(), aObj);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

// Throws on a bad index, where MoveObject alone would just return false.
void TZuObjectList::Move(int aCurIdx, int aNewIdx) {
  checkIndex(aCurIdx, false);
  checkIndex(aNewIdx, false);
  MoveObject(aCurIdx, aNewIdx);
}

void TZuObjectList::Exchange(int aIdx1, int aIdx2) {
  checkIndex(aIdx1, false);
  checkIndex(aIdx2, false);
  std::swap(FItems[size_t(aIdx1)], FItems[size_t(aIdx2)]);
}

std::vector<TZuObject*> TZuObjectList::takeAllDistinct() {
  // Empty the list first: an item's destructor may look the list up.
  std::vector<TZuObject*> items;
  items.swap(FItems);
  std::vector<TZuObject*> distinct;
  QSet<TZuObject*> seen;
  // Once the list is empty, Notify's Contains check can no longer prevent a double delete, so
  // repeats are dropped here. Walking from the back turns [a, b, c, b] into b, c, a.
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (!seen.contains(*it)) {
      seen.insert(*it);
      distinct.push_back(*it);
    }
  return distinct;
}

void TZuObjectList::Clear() {
  for (TZuObject* item : takeAllDistinct()) Notify(item, lnDeleted);
}

TZuObject* TZuObjectList::First() const { return FItems.empty() ? nullptr : FItems.front(); }
TZuObject* TZuObjectList::Last() const { return FItems.empty() ? nullptr : FItems.back(); }

// aLess must return false for equal items; those keep their present order.
void TZuObjectList::Sort(const std::function<bool(TZuObject*, TZuObject*)>& aLess) {
  std::stable_sort(FItems.begin(), FItems.end(), aLess);
}

void TZuObjectList::Notify(TZuObject* aItem, TListNotification aAction) {
  if (aAction == lnDeleted && FOwnsObjects && !Contains(aItem)) delete aItem;
}

// ---------------------------------------------------------------- extra operations

int TZuObjectList::AddRange(const TZuObjectList& aSrcList, bool aCloneObjects) {
  const std::vector<TZuObject*> items = aSrcList.FItems;  // the source may be this list
  int added = 0;
  for (TZuObject* item : items) {
    if (aCloneObjects) {
      TZuObject* copy = nullptr;
      // An item that cannot be cloned is left out and not counted, so the result may be smaller
      // than the source's count.
      if (!TZuUtils::TryCloneObject(item, copy)) continue;
      Add(copy);
    } else {
      // Both lists now hold the same pointer, so at most one of them may own its objects.
      Add(item);
    }
    ++added;
  }
  return added;
}

// Both directions take the first aCount items of the source, and aReverse only flips the order in
// which they are appended: from [a, b, c, d] with a count of 2 come a, b or, reversed, b, a.
void TZuObjectList::copyFrom(int aCount, TZuObjectList& aSrcList, bool aExtractFromSource, bool aReverse) {
  if (aCount > aSrcList.Count())
    throw Exception(QStringLiteral("Number of objects to extract must be less than the count of the target list!"));
  if (aCount <= 0) return;
  std::vector<TZuObject*> items(aSrcList.FItems.begin(), aSrcList.FItems.begin() + aCount);
  // Goes from the back so that the lower indexes stay valid, and uses lnExtracted so that an
  // owning source does not delete what is about to be added here.
  if (aExtractFromSource)
    for (int i = aCount - 1; i >= 0; --i) aSrcList.removeAt(i, lnExtracted);
  if (aReverse) std::reverse(items.begin(), items.end());
  for (TZuObject* item : items) Add(item);
}

void TZuObjectList::CopyFromLeft(int aCount, TZuObjectList& aSrcList, bool aExtractFromSource) {
  copyFrom(aCount, aSrcList, aExtractFromSource, false);
}

void TZuObjectList::CopyFromRight(int aCount, TZuObjectList& aSrcList, bool aExtractFromSource) {
  copyFrom(aCount, aSrcList, aExtractFromSource, true);
}

// aProc must not add or remove items of this list, as that would invalidate the running loop.
void TZuObjectList::Each(const std::function<void(TZuObject*)>& aProc) const {
  for (TZuObject* item : FItems) aProc(item);
}

bool TZuObjectList::Each(const TZuObjectListEachProc& aProc) const {
  for (TZuObject* item : FItems) {
    bool stop = false;
    aProc(item, stop);
    if (stop) return false;
  }
  return true;
}

// Appends without clearing, so the result also counts entries that aStrings already had.
bool TZuObjectList::FillStringListWithFieldValue(QStringList& aStrings, const QString& aFieldName) const {
  for (TZuObject* item : FItems) aStrings.append(TZuFastRttiUtils::GetPublishedPropValue(item, aFieldName));
  return !aStrings.isEmpty();
}

QString TZuObjectList::GetOneFieldValueForAllObjectsAsCSV(const QString& aFieldName, const QString& aSeparator) const {
  QStringList values;
  FillStringListWithFieldValue(values, aFieldName);
  return values.join(aSeparator);
}

TZuObject* TZuObjectList::GetObjectByStringPropValue(const QString& aPropName, const QString& aPropValue,
                                                     bool aCaseSensitive) const {
  const Qt::CaseSensitivity cs = aCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  for (TZuObject* item : FItems)
    if (TZuFastRttiUtils::GetPublishedPropValue(item, aPropName).compare(aPropValue, cs) == 0) return item;
  return nullptr;
}

void TZuObjectList::CloneFrom(const TZuObjectList& aSrcList) {
  // Works on a copy of the pointers, because Add would invalidate the loop when the source is this
  // list.
  const std::vector<TZuObject*> items = aSrcList.FItems;
  for (TZuObject* item : items)
    if (item) Add(TZuFastRttiUtils::CloneByFields(*item));
}

void TZuObjectList::ClonePublishedPropsAndAdd(const TZuObject* aObj) {
  if (aObj) Add(TZuFastRttiUtils::CloneByFields(*aObj));
}

// In an empty list there is no valid index: a negative value becomes 0 and others stay as they
// are.
void TZuObjectList::EnsureIndexInRange(int& aIdx) const {
  if (aIdx < 0) aIdx = 0;
  if (aIdx > Count() - 1 && !IsEmpty()) aIdx = Count() - 1;
}

// Matches the source's objects but not its order: [a, b, c] updated by [d, c, a] loses b, keeps a
// and c in place and appends d, giving [a, c, d]. Dropped objects are deleted if the list owns
// them.
bool TZuObjectList::UpdateByList(const TZuObjectList& aSrcList) {
  bool changed = false;
  for (int i = Count() - 1; i >= 0; --i)
    if (!aSrcList.Contains(FItems[size_t(i)])) {
      removeAt(i, lnDeleted);
      changed = true;
    }
  for (TZuObject* item : aSrcList.FItems)
    if (!Contains(item)) {
      Add(item);
      changed = true;
    }
  return changed;
}

int TZuObjectList::MoveObjectsToPosition(int aNewIdx, const TZuObjectList& aSrcObjList) {
  if (!IsIndexValid(aNewIdx)) return 0;
  std::vector<TZuObject*> moving;
  std::vector<int> oldIdx;
  for (TZuObject* item : aSrcObjList.FItems) {
    const int idx = IndexOf(item);
    if (idx < 0 || std::find(moving.begin(), moving.end(), item) != moving.end()) continue;
    moving.push_back(item);
    oldIdx.push_back(idx);
  }
  // Take them all out, then put them back side by side: moving one at a time
  // would let later moves push earlier ones apart.
  for (TZuObject* item : moving) FItems.erase(FItems.begin() + IndexOf(item));
  // The target position counts in the shortened list. Moving a and c of [a, b, c, d, e] to 3
  // leaves [b, d, e], then gives [b, d, e, a, c]; both indexes changed, so the result is 2.
  const int at = std::min(aNewIdx, Count());
  FItems.insert(FItems.begin() + at, moving.begin(), moving.end());
  int moved = 0;
  for (size_t i = 0; i < moving.size(); ++i)
    if (at + int(i) != oldIdx[i]) ++moved;
  return moved;
}

TZuObject* TZuObjectList::ExtractByIndex(int aIdx) {
  if (!IsIndexValid(aIdx)) return nullptr;
  TZuObject* item = FItems[size_t(aIdx)];
  removeAt(aIdx, lnExtracted);
  return item;
}

// aNewIdx is the item's final position, as the insertion follows the removal: moving 0 to 2 in [a,
// b, c, d] gives [b, c, a, d].
bool TZuObjectList::MoveObject(int aOldIdx, int aNewIdx) {
  if (aOldIdx == aNewIdx || !IsIndexValid(aOldIdx) || !IsIndexValid(aNewIdx)) return false;
  TZuObject* item = FItems[size_t(aOldIdx)];
  FItems.erase(FItems.begin() + aOldIdx);
  FItems.insert(FItems.begin() + aNewIdx, item);
  return true;
}

// Deletes the objects even if the list does not own them; lnExtracted keeps Notify from deleting
// them first.
void TZuObjectList::FreeAllItems() {
  for (TZuObject* item : takeAllDistinct()) {
    Notify(item, lnExtracted);
    delete item;
  }
}

// With 3 items, -1 leads to 0 and 0 to 1, while 2 leads to 0 with rewind and stays at 2 without
// it.
int TZuObjectList::GetNextIndex(int aCurrIdx, bool aAllowRewind) const {
  if (IsEmpty()) return -1;
  const int next = aCurrIdx + 1;
  if (next < 0) return 0;
  if (next < Count()) return next;
  return aAllowRewind ? 0 : Count() - 1;
}
