/*
 * Answers questions about documents held by pointer, and maps documents to memory streams under
 * two independent ownership flags. Removing or clearing entries frees keys and values as the flags
 * say, while replacing a stream leaves its key alone.
 */
#include "QnDocListU.h"

#include "QnDocU.h"

#include <algorithm>

// ---------------------------------------------------------------- TQnDocList

bool TQnDocList::HasDocOfType(TQnDocType aType) const {
  return std::any_of(begin(), end(), [&](const TQnDoc* d) { return d && d->DocType() == aType; });
}

bool TQnDocList::AllDocsCanBeMoved() const {
  return std::all_of(begin(), end(), [](const TQnDoc* d) { return d && d->CanBeMoved(); });
}

QString TQnDocList::GetDraggingFiles() const {
  QStringList files;
  for (TQnDoc* d : *this) files << d->DraggingFile();
  return files.join(QStringLiteral("\r\n"));
}

// ---------------------------------------------------------------- TQnDocContentDict

TQnDocContentDict::~TQnDocContentDict() { Clear(); }

void TQnDocContentDict::Release(TQnDoc* aDoc, QBuffer* aStream) {
  if (FOwnsValues) delete aStream;
  if (FOwnsKeys) delete aDoc;
}

void TQnDocContentDict::AddOrSetValue(TQnDoc* aDoc, QBuffer* aStream) {
  auto it = FItems.find(aDoc);
  if (it == FItems.end()) {
    FItems.emplace(aDoc, aStream);
    return;
  }
  // Setting the same stream again must not free it, or the entry would point at deleted memory.
  if (FOwnsValues && it->second != aStream) delete it->second;
  it->second = aStream;
}

QBuffer* TQnDocContentDict::TryGetValue(const TQnDoc* aDoc) const {
  auto it = FItems.find(const_cast<TQnDoc*>(aDoc));
  return it == FItems.end() ? nullptr : it->second;
}

void TQnDocContentDict::Remove(TQnDoc* aDoc) {
  auto it = FItems.find(aDoc);
  if (it == FItems.end()) return;
  QBuffer* stream = it->second;
  // The entry goes before its objects are freed, so the map never holds a dangling key.
  FItems.erase(it);
  Release(aDoc, stream);
}

void TQnDocContentDict::Clear() {
  // The entries move to a local map first, so code run by the destructors finds the dictionary
  // already empty.
  auto items = std::move(FItems);
  FItems.clear();
  for (auto& [doc, stream] : items) Release(doc, stream);
}
