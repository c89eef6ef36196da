#include "CompoundFile.h"

#include <QFile>

#include <vector>

namespace word::ooxml::cfb {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFEu;
constexpr quint32 kNoStream = 0xFFFFFFFFu;
constexpr int kHeaderSize = 512;
constexpr int kDirEntrySize = 128;
constexpr int kHeaderFatSlots = 109;

quint16 U16(const QByteArray& b, qsizetype at) {
  return quint16(quint16(uchar(b[at])) | quint16(uchar(b[at + 1])) << 8);
}
quint32 U32(const QByteArray& b, qsizetype at) { return quint32(U16(b, at)) | quint32(U16(b, at + 2)) << 16; }

struct Entry {
  QString name;
  int type = 0;  // 1 storage, 2 stream
  quint32 start = kEndOfChain;
  quint64 size = 0;
};

// The file's sectors, allocation table and top-level directory entries.
class Reader {
public:
  explicit Reader(const QString& path) : FFile(path) {}

  bool Load() {
    if (!FFile.open(QIODevice::ReadOnly)) return false;
    FHeader = FFile.read(kHeaderSize);
    if (FHeader.size() < kHeaderSize || !HasSignature(FHeader) || U16(FHeader, 0x1C) != 0xFFFE) return false;
    const int shift = U16(FHeader, 0x1E);
    if (shift != 9 && shift != 12) return false;
    FSectorSize = 1 << shift;
    const qint64 size = FFile.size();
    FSectorCount = size > FSectorSize ? (size - FSectorSize + FSectorSize - 1) / FSectorSize : 0;
    return LoadFat() && LoadDirectory();
  }

  const std::vector<Entry>& TopLevel() const { return FEntries; }
  quint32 MiniStreamCutoff() const { return U32(FHeader, 0x38); }

  // Sector n, or empty when the file does not hold it.
  QByteArray Sector(quint32 n) {
    if (qint64(n) >= FSectorCount || !FFile.seek((qint64(n) + 1) * FSectorSize)) return {};
    QByteArray b = FFile.read(FSectorSize);
    if (b.isEmpty()) return {};
    b.resize(FSectorSize, '\0');  // the last sector may be short
    return b;
  }

private:
  bool LoadFat() {
    const quint32 fatSectors = U32(FHeader, 0x2C);
    if (qint64(fatSectors) > FSectorCount) return false;
    std::vector<quint32> where;
    for (quint32 i = 0; i < fatSectors && i < kHeaderFatSlots; ++i) where.push_back(U32(FHeader, 0x4C + 4 * qsizetype(i)));
    quint32 next = U32(FHeader, 0x44);
    const int perSector = FSectorSize / 4 - 1;
    for (qint64 steps = 0; where.size() < fatSectors && next != kEndOfChain; ++steps) {
      if (steps >= FSectorCount) return false;  // a loop
      const QByteArray s = Sector(next);
      if (s.isEmpty()) return false;
      for (int i = 0; i < perSector && where.size() < fatSectors; ++i) where.push_back(U32(s, 4 * qsizetype(i)));
      next = U32(s, 4 * qsizetype(perSector));
    }
    if (where.size() < fatSectors) return false;
    FFat.reserve(size_t(fatSectors) * size_t(FSectorSize / 4));
    for (quint32 n : where) {
      const QByteArray s = Sector(n);
      if (s.isEmpty()) return false;
      for (int i = 0; i < FSectorSize / 4; ++i) FFat.push_back(U32(s, 4 * qsizetype(i)));
    }
    return true;
  }

  // The sectors of the chain from start, or false when it leaves the file,
  // the table or loops.
  bool Chain(quint32 start, std::vector<quint32>& out) const {
    for (quint32 s = start; s != kEndOfChain; s = FFat[s]) {
      if (s >= FFat.size() || qint64(s) >= FSectorCount || qint64(out.size()) >= FSectorCount) return false;
      out.push_back(s);
    }
    return true;
  }

  // The entries under the root storage, walking its tree of siblings with a
  // stack (the tree comes from the file: no recursion, no revisits).
  bool LoadDirectory() {
    std::vector<quint32> sectors;
    if (!Chain(U32(FHeader, 0x30), sectors) || sectors.empty()) return false;
    QByteArray dir;
    for (quint32 n : sectors) dir += Sector(n);
    const qsizetype count = dir.size() / kDirEntrySize;
    if (count < 1 || uchar(dir[0x42]) != 5) return false;  // entry 0 is the root
    std::vector<bool> seen(size_t(count), false);
    std::vector<quint32> stack{U32(dir, 0x4C)};
    while (!stack.empty()) {
      const quint32 id = stack.back();
      stack.pop_back();
      if (id == kNoStream || qsizetype(id) >= count || seen[id]) continue;
      seen[id] = true;
      const qsizetype at = qsizetype(id) * kDirEntrySize;
      stack.push_back(U32(dir, at + 0x44));  // left sibling
      stack.push_back(U32(dir, at + 0x48));  // right sibling
      Entry e;
      const int nameBytes = U16(dir, at + 0x40);
      if (nameBytes >= 2 && nameBytes <= 64 && nameBytes % 2 == 0)
        e.name = QString::fromUtf16(reinterpret_cast<const char16_t*>(dir.constData() + at), nameBytes / 2 - 1);
      e.type = uchar(dir[at + 0x42]);
      e.start = U32(dir, at + 0x74);
      e.size = U32(dir, at + 0x78);
      if (U16(FHeader, 0x1A) == 4) e.size |= quint64(U32(dir, at + 0x7C)) << 32;
      FEntries.push_back(e);
    }
    return true;
  }

  QFile FFile;
  QByteArray FHeader;
  int FSectorSize = 512;
  qint64 FSectorCount = 0;
  std::vector<quint32> FFat;
  std::vector<Entry> FEntries;
};

const Entry* Find(const std::vector<Entry>& entries, const char* name) {
  for (const Entry& e : entries)
    if (e.type == 2 && e.name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return &e;
  return nullptr;
}

// Whether the Word document's file information block says it is encrypted
// (fEncrypted). Only a stream in the regular sectors is looked at; a Word
// document stream is never smaller than the mini stream cutoff.
bool WordDocumentEncrypted(Reader& r, const Entry& e) {
  if (e.size < r.MiniStreamCutoff() || e.size < 12) return false;
  const QByteArray fib = r.Sector(e.start);
  if (fib.size() < 12) return false;
  const quint16 ident = U16(fib, 0);
  return (ident == 0xA5EC || ident == 0xA5DC) && (U16(fib, 0x0A) & 0x0100) != 0;
}

}  // namespace

bool HasSignature(const QByteArray& head) { return head.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)); }

Content Classify(const QString& path) {
  Reader r(path);
  if (!r.Load()) return Content::Unreadable;
  if (Find(r.TopLevel(), "EncryptedPackage")) return Content::EncryptedPackage;
  if (const Entry* word = Find(r.TopLevel(), "WordDocument"))
    return WordDocumentEncrypted(r, *word) ? Content::EncryptedWordDocument : Content::WordDocument;
  return Content::Other;
}

}  // namespace word::ooxml::cfb
