// TQnDocList, a list of documents that never owns them, and
// TQnDocContentDict, documents mapped to memory streams holding their content
// (whether it owns its documents and streams is the creator's choice).
#pragma once

#include "QnPtrListU.h"

#include <QBuffer>
#include <QString>

#include <unordered_map>

class TQnDoc;
enum class TQnDocType : quint8;

class TQnDocList : public TQnPtrList<TQnDoc> {
public:
  TQnDocList() = default;
  // The ownership argument is accepted and ignored: the list never owns
  // its documents.
  explicit TQnDocList(bool /*aOwnsObjects*/) {}

  bool HasDocOfType(TQnDocType aType) const;
  // True for an empty list.
  bool AllDocsCanBeMoved() const;
  // The drag-out paths of all items, in list order, separated by CR LF.
  QString GetDraggingFiles() const;
};

class TQnDocContentDict {
public:
  explicit TQnDocContentDict(bool aOwnsKeys = false, bool aOwnsValues = false)
      : FOwnsKeys(aOwnsKeys), FOwnsValues(aOwnsValues) {}
  ~TQnDocContentDict();
  TQnDocContentDict(const TQnDocContentDict&) = delete;
  TQnDocContentDict& operator=(const TQnDocContentDict&) = delete;

  // Adds or replaces the stream of aDoc; a replaced stream the dictionary
  // owns is freed.
  void AddOrSetValue(TQnDoc* aDoc, QBuffer* aStream);
  // The stream of aDoc, or nil.
  QBuffer* TryGetValue(const TQnDoc* aDoc) const;
  bool ContainsKey(const TQnDoc* aDoc) const { return FItems.count(const_cast<TQnDoc*>(aDoc)) > 0; }
  // Removes the entry, freeing what the dictionary owns.
  void Remove(TQnDoc* aDoc);
  void Clear();
  qint32 Count() const { return qint32(FItems.size()); }
  bool OwnsKeys() const { return FOwnsKeys; }
  bool OwnsValues() const { return FOwnsValues; }

private:
  void Release(TQnDoc* aDoc, QBuffer* aStream);
  bool FOwnsKeys;
  bool FOwnsValues;
  std::unordered_map<TQnDoc*, QBuffer*> FItems;
};
