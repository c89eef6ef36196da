// A list of TZuObject pointers with the usual list operations plus copying,
// moving, cloning and field lookups over its items. Whether it owns (deletes)
// its items is the creator's choice; an owning list deletes an item when it
// is deleted from the list, removed, or when the list is cleared or
// destroyed, and never deletes an item twice even when it is listed twice.
#pragma once

#include "SysUtilsU.h"
#include "ZuObjectU.h"

#include <QStringList>

#include <functional>
#include <vector>

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

using TZuObjectListEachProc = std::function<void(TZuObject* aItem, bool& aStop)>;

class TZuObjectList {
public:
  explicit TZuObjectList(bool aOwnsObjects = true);
  virtual ~TZuObjectList();
  TZuObjectList(const TZuObjectList&) = delete;
  TZuObjectList& operator=(const TZuObjectList&) = delete;

  // ---- the base list
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool aOwns) { FOwnsObjects = aOwns; }
  int Count() const { return int(FItems.size()); }
  // EListError for an index out of range.
  TZuObject* Items(int aIdx) const;
  TZuObject* operator[](int aIdx) const { return Items(aIdx); }
  int Add(TZuObject* aObj);
  void Insert(int aIdx, TZuObject* aObj);
  // Removes the item at the index (deleting it when owning).
  void Delete(int aIdx);
  // Removes the first occurrence (deleting it when owning); its former index or -1.
  int Remove(TZuObject* aObj);
  // Removes the first occurrence without deleting it; the item, or nullptr.
  TZuObject* Extract(TZuObject* aObj);
  int IndexOf(const TZuObject* aObj) const;
  // Moves the item from one index to another (both must be valid).
  void Move(int aCurIdx, int aNewIdx);
  void Exchange(int aIdx1, int aIdx2);
  // Removes every item (deleting each once when owning).
  void Clear();
  // nullptr for an empty list.
  TZuObject* First() const;
  TZuObject* Last() const;
  // Stable sort; aLess(a, b) says a goes before b.
  void Sort(const std::function<bool(TZuObject*, TZuObject*)>& aLess);
  std::vector<TZuObject*>::const_iterator begin() const { return FItems.begin(); }
  std::vector<TZuObject*>::const_iterator end() const { return FItems.end(); }

  // ---- the extra operations
  // Appends every source item in order; with aCloneObjects a copy made by
  // TZuUtils::TryCloneObject instead, skipping items that cannot be copied.
  // The number appended.
  int AddRange(const TZuObjectList& aSrcList, bool aCloneObjects);
  // Appends the source's first aCount items in order (CopyFromRight: in
  // reverse order); with aExtractFromSource they leave the source without
  // being deleted. Raises Exception "Number of objects to extract must be
  // less than the count of the target list!" when aCount exceeds the
  // source's count; nothing is copied then.
  void CopyFromLeft(int aCount, TZuObjectList& aSrcList, bool aExtractFromSource);
  void CopyFromRight(int aCount, TZuObjectList& aSrcList, bool aExtractFromSource);
  void Each(const std::function<void(TZuObject*)>& aProc) const;
  // True when it ran to the end, false when the procedure set stop.
  bool Each(const TZuObjectListEachProc& aProc) const;
  // Adds each item's field text; true when aStrings then holds any line.
  bool FillStringListWithFieldValue(QStringList& aStrings, const QString& aFieldName) const;
  QString GetOneFieldValueForAllObjectsAsCSV(const QString& aFieldName, const QString& aSeparator) const;
  // The first item whose field text equals the value; nullptr when none.
  TZuObject* GetObjectByStringPropValue(const QString& aPropName, const QString& aPropValue,
                                        bool aCaseSensitive) const;
  // Appends a field-by-field copy of every source item (TZuFastRttiUtils::CloneByFields).
  void CloneFrom(const TZuObjectList& aSrcList);
  void ClonePublishedPropsAndAdd(const TZuObject* aObj);
  // Negative becomes 0; past the end becomes Count-1 (when not empty).
  void EnsureIndexInRange(int& aIdx) const;
  // Removes the items the source lacks, then appends the source items this
  // list lacks, in source order; true when anything changed.
  bool UpdateByList(const TZuObjectList& aSrcList);
  bool Contains(const TZuObject* aObj) const { return IndexOf(aObj) >= 0; }
  bool IsIndexValid(int aIdx) const { return aIdx >= 0 && aIdx < Count(); }
  bool IsEmpty() const { return Count() < 1; }
  // Places the source items this list contains side by side, in source
  // order, the first at aNewIdx (or as near the end as they fit). 0 when
  // aNewIdx is not a valid index; otherwise the number of items whose index
  // changed.
  int MoveObjectsToPosition(int aNewIdx, const TZuObjectList& aSrcObjList);
  // The item, removed without deleting it; nullptr for an invalid index.
  TZuObject* ExtractByIndex(int aIdx);
  // False when the indexes are equal or either is invalid; else moves the
  // item to the new index; true.
  bool MoveObject(int aOldIdx, int aNewIdx);
  // Deletes every item once and removes it, from the last to the first,
  // whether or not the list owns its items.
  void FreeAllItems();
  // -1 for an empty list; the next index, or past the end 0 with
  // aAllowRewind, else Count-1.
  int GetNextIndex(int aCurrIdx, bool aAllowRewind) const;

protected:
  // Told after an item was added, extracted or deleted from the list. The
  // base deletes a deleted item when the list owns its items and the item is
  // not listed again elsewhere in the list.
  virtual void Notify(TZuObject* aItem, TListNotification aAction);

private:
  void removeAt(int aIdx, TListNotification aAction);
  // Empties the list; its items, each once, from the last to the first.
  std::vector<TZuObject*> takeAllDistinct();
  void checkIndex(int aIdx, bool aAllowEnd) const;
  void copyFrom(int aCount, TZuObjectList& aSrcList, bool aExtractFromSource, bool aReverse);

  std::vector<TZuObject*> FItems;
  bool FOwnsObjects;
};
