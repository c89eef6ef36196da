// TDocsDb: document content (the file bytes in Docs.Content) and the text
// index of it.
//
// Content may be hundreds of megabytes, so it never passes through memory
// whole. A store first gives the cell its size, then fills it through
// incremental blob I/O in chunks; a read copies the cell out in chunks too.
//
// Sizing the cell is the one step that costs the content's size in memory:
// SQLite builds the updated row as one record, and Content sits in the middle
// of the row. zeroblob() would cost twice that (SQLite first expands the
// zeros, then copies them into the record), so the cell is sized with a
// bound blob that reads from an untouched anonymous mapping: its pages are
// the kernel's shared zero page and cost nothing (on kernels that count
// such reads as resident they cost the size once more). Content that is in
// memory already (a QBuffer) is bound as it is, in one statement.
#include "DocsDbU.h"

#include "DocsDbFtsU.h"
#include "DocsDbSqlU.h"
#include "QnDocU.h"
#include "SQLite3StatementU.h"
#include "ZuLangUtilsU.h"
#include "ZuMormotUtils.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>

#include <sys/mman.h>

namespace {

constexpr qint64 cChunkBytes = 1 << 20;

// aSize zero bytes, read-only, that take no memory while only read.
class TZeroBytes {
public:
  explicit TZeroBytes(qint64 aSize) : FSize(aSize) {
    if (aSize <= 0) return;
    FData = mmap(nullptr, size_t(aSize), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (FData == MAP_FAILED) {
      FData = nullptr;
      RaiseLastOSError(-1, QStringLiteral("Reserving room for a document's content"));
    }
  }
  ~TZeroBytes() {
    if (FData) munmap(FData, size_t(FSize));
  }
  TZeroBytes(const TZeroBytes&) = delete;
  TZeroBytes& operator=(const TZeroBytes&) = delete;
  const void* Data() const { return FData ? FData : ""; }

private:
  qint64 FSize;
  void* FData = nullptr;
};

}  // namespace

bool TDocsDb::DocHasContentInDb(qint64 aDocId) {
  return RowExists(Connection(), QStringLiteral("select DocID from Docs where (Content is not null) and (DocId = ?)"),
                   {aDocId});
}

[[noreturn]] void TDocsDb::raiseTooLarge(qint64 aSize, qint64 aLimit) {
  throw EDocsDbContentTooLarge(Format(
      LocalizedTextHook(QStringLiteral("sContentTooLargeForPrj"),
                        QStringLiteral("The file is too large for a project: it has %d bytes, a project can hold "
                                       "at most %d bytes in one document.")),
      {aSize, aLimit}));
}

// Sets the cell to aSize bytes read from aData (see the top of this file);
// false when the step failed or the document has no row.
bool TDocsDb::writeContentCell(qint64 aDocId, const void* aData, qint64 aSize) {
  TSqlDbConnection& c = Connection();
  if (aSize > c.MaxValueLength()) raiseTooLarge(aSize, c.MaxValueLength());
  auto stmt = c.Prepare(QStringLiteral("update Docs set Content=? where DocId=?"));
  stmt->BindBlobRef(1, aData, aSize);
  stmt->BindInt64(2, aDocId);
  while (stmt->StepCode() == SqliteCode::Row) {
  }
  // The whole row must fit SQLite's limit, not only the content.
  if (stmt->LastStepReturnedValue() == SqliteCode::TooBig) raiseTooLarge(aSize, c.MaxValueLength());
  return IsLastStepOk(*stmt) && c.Changes() > 0;
}

bool TDocsDb::storeContent(qint64 aDocId, QIODevice& aSource, qint64 aSize) {
  TSqlDbConnection& c = Connection();
  if (aSize > c.MaxValueLength()) raiseTooLarge(aSize, c.MaxValueLength());
  bool changed = false;
  // Sizing the cell and filling it belong together: a cell left sized but
  // unfilled would hold zeros in place of the document.
  WrapWithTransaction([&] {
    {
      const TZeroBytes zeros(aSize);
      if (!writeContentCell(aDocId, zeros.Data(), aSize)) return;
    }
    if (aSize > 0) {
      auto blob = c.OpenBlob(QStringLiteral("Docs"), QStringLiteral("Content"), aDocId, true);
      QByteArray chunk;
      for (qint64 offset = 0; offset < aSize; offset += chunk.size()) {
        chunk = aSource.read(std::min(cChunkBytes, aSize - offset));
        if (chunk.isEmpty())
          throw EInOutError(Format(QStringLiteral("The content of document %d ended after %d of %d bytes"),
                                   {aDocId, offset, aSize}));
        blob->Write(chunk.constData(), int(chunk.size()), offset);
      }
    }
    changed = true;
  });
  return changed;
}

bool TDocsDb::SaveDocContentFromStream(qint64 aDocId, QIODevice& aStream) {
  CheckConnected();
  // Bytes already in memory go into the cell straight from there, in one
  // statement; no zeros and no chunks are needed.
  if (auto* buffer = qobject_cast<QBuffer*>(&aStream)) {
    const QByteArray bytes = buffer->data();  // shared, not copied
    if (buffer->isOpen()) buffer->seek(0);
    return writeContentCell(aDocId, bytes.isEmpty() ? "" : bytes.constData(), bytes.size());
  }
  if (!aStream.isOpen() && !aStream.open(QIODevice::ReadOnly))
    throw EInOutError(QStringLiteral("The content stream cannot be opened for reading"));
  if (aStream.isSequential()) {
    // A stream without a size is read whole first (pipes, sockets).
    const QByteArray bytes = aStream.readAll();
    return writeContentCell(aDocId, bytes.isEmpty() ? "" : bytes.constData(), bytes.size());
  }
  if (!aStream.seek(0)) throw EInOutError(QStringLiteral("The content stream cannot be read from its start"));
  return storeContent(aDocId, aStream, aStream.size());
}

bool TDocsDb::SaveDocContentFromFile(qint64 aDocId, const QString& aFileName) {
  CheckConnected();
  QFile file(aFileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EFOpenError(Format(QStringLiteral("Cannot open %s: %s"), {aFileName, file.errorString()}));
  return storeContent(aDocId, file, file.size());
}

bool TDocsDb::copyContentTo(qint64 aDocId, QIODevice& aDest) {
  auto blob = Connection().OpenBlob(QStringLiteral("Docs"), QStringLiteral("Content"), aDocId, false);
  const qint64 size = blob->Size();
  // A memory stream gets its room at once instead of growing by doubling.
  if (auto* buffer = qobject_cast<QBuffer*>(&aDest)) buffer->buffer().reserve(buffer->pos() + size);
  QByteArray chunk;
  for (qint64 offset = 0; offset < size; offset += chunk.size()) {
    chunk.resize(std::min(cChunkBytes, size - offset));
    blob->Read(chunk.data(), int(chunk.size()), offset);
    if (aDest.write(chunk) != chunk.size())
      throw EInOutError(Format(QStringLiteral("Writing the content of document %d failed: %s"),
                               {aDocId, aDest.errorString()}));
  }
  return size > 0;
}

bool TDocsDb::ReadDocContentToStream(qint64 aDocId, QIODevice& aStream) {
  if (!DocHasContentInDb(aDocId)) return false;
  if (!aStream.isOpen() && !aStream.open(QIODevice::ReadWrite))
    throw EInOutError(QStringLiteral("The stream for the content cannot be opened"));
  copyContentTo(aDocId, aStream);
  aStream.seek(0);
  return aStream.size() > 0;
}

bool TDocsDb::ReadDocContentToFile(qint64 aDocId, const QString& aFileName) {
  // Without content the target stays as it is.
  if (!DocHasContentInDb(aDocId)) return false;
  // Written beside the target and renamed over it only when complete: a
  // failure leaves the old file untouched.
  QSaveFile file(aFileName);
  if (!file.open(QIODevice::WriteOnly))
    throw EFCreateError(Format(QStringLiteral("Cannot create %s: %s"), {aFileName, file.errorString()}));
  const bool hasBytes = copyContentTo(aDocId, file);
  if (!file.commit())
    throw EInOutError(Format(QStringLiteral("Cannot write %s: %s"), {aFileName, file.errorString()}));
  return hasBytes;
}

bool TDocsDb::FullTextIndexContent(const QString& aContent, qint32 aPageNum, qint64 aDocId) {
  TDocsDbContentIndex::IndexContent(Connection(), aContent, aPageNum, aDocId);
  return true;
}

bool TDocsDb::ReadDocText(TQnDoc* aDoc) {
  QString text;
  if (!TDocsDbContentIndex::ReadFirstText(Connection(), aDoc->DocId(), text)) return false;
  aDoc->SetText(text);
  return true;
}
