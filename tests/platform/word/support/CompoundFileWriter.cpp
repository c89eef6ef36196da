/*
 * Builds a compound file in memory as header, one FAT sector, directory and stream data, in that
 * order. Sector numbers are handed out by chain() before any bytes are joined, so the final
 * concatenation must follow the order of the chain() calls: directory first, then the streams as
 * given.
 */
#include "CompoundFileWriter.h"

#include <QtEndian>

namespace wordtest {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFEu;
constexpr quint32 kFree = 0xFFFFFFFFu;
constexpr quint32 kFatSector = 0xFFFFFFFDu;
constexpr int kSector = 512;

void Put16(QByteArray& b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }
void Put32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }

int SectorsFor(qsizetype bytes) { return int((bytes + kSector - 1) / kSector); }

QByteArray DirEntry(const QString& name, int type, quint32 child, quint32 right, quint32 start, quint32 size) {
  QByteArray e(128, '\0');
  for (int i = 0; i < name.size() && i < 31; ++i) Put16(e, 2 * i, name[i].unicode());
  // The length is in bytes and counts the terminator: "Root Entry" gives 2 * (10 + 1) = 22.
  Put16(e, 0x40, quint16(2 * (std::min<int>(int(name.size()), 31) + 1)));
  e[0x42] = char(type);
  e[0x43] = 1;  // black
  Put32(e, 0x44, kFree);
  Put32(e, 0x48, right);
  Put32(e, 0x4C, child);
  Put32(e, 0x74, start);
  Put32(e, 0x78, size);
  return e;
}

}  // namespace

QByteArray CompoundFile(const QVector<CompoundStream>& streams) {
  const int dirSectors = SectorsFor((streams.size() + 1) * 128);
  QVector<quint32> fat{kFatSector};
  auto chain = [&](int count) {
    const quint32 first = quint32(fat.size());
    // Entry n of the table names the sector after n. With one stream of 600 bytes the directory
    // takes sector 1 and the stream 2 and 3, so fat becomes {kFatSector, kEndOfChain, 3,
    // kEndOfChain}.
    for (int i = 0; i < count; ++i) fat.push_back(i + 1 < count ? quint32(fat.size()) + 1 : kEndOfChain);
    return count ? first : kEndOfChain;
  };
  const quint32 dirStart = chain(dirSectors);
  QByteArray dir;
  QByteArray data;
  QVector<quint32> starts;
  for (const CompoundStream& s : streams) starts.push_back(chain(SectorsFor(s.data.size())));
  // One FAT sector holds 512 / 4 = 128 entries, and no second one is written.
  Q_ASSERT(fat.size() <= kSector / 4);
  dir += DirEntry(QStringLiteral("Root Entry"), 5, streams.isEmpty() ? kFree : 1, kFree, kEndOfChain, 0);
  for (int i = 0; i < streams.size(); ++i) {
    // Stream i is directory entry i + 1, after the root, so its sibling is i + 2.
    const quint32 right = i + 1 < streams.size() ? quint32(i + 2) : kFree;
    dir += DirEntry(streams[i].name, 2, kFree, right, starts[i], quint32(streams[i].data.size()));
    QByteArray padded = streams[i].data;
    padded.resize(qsizetype(SectorsFor(padded.size())) * kSector, '\0');
    data += padded;
  }
  dir.resize(qsizetype(dirSectors) * kSector, '\0');
  for (qsizetype at = (streams.size() + 1) * 128; at < dir.size(); at += 128) {
    // A zero left in an unused slot would point at entry 0, the root.
    Put32(dir, int(at + 0x44), kFree);
    Put32(dir, int(at + 0x48), kFree);
    Put32(dir, int(at + 0x4C), kFree);
  }

  QByteArray header(kSector, '\0');
  header.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
  Put16(header, 0x18, 0x3E);
  Put16(header, 0x1A, 3);
  Put16(header, 0x1C, 0xFFFE);
  Put16(header, 0x1E, 9);
  Put16(header, 0x20, 6);
  Put32(header, 0x2C, 1);
  Put32(header, 0x30, dirStart);
  Put32(header, 0x38, 4096);
  Put32(header, 0x3C, kEndOfChain);
  Put32(header, 0x44, kEndOfChain);
  Put32(header, 0x4C, 0);
  for (int i = 1; i < 109; ++i) Put32(header, 0x4C + 4 * i, kFree);

  // Filled with 0xFF bytes so that the entries past fat.size() read as kFree.
  QByteArray fatSector(kSector, '\xFF');
  for (int i = 0; i < fat.size(); ++i) Put32(fatSector, 4 * i, fat[i]);
  return header + fatSector + dir + data;
}

QByteArray WordDocumentStream(bool encrypted) {
  QByteArray b(4096, '\0');
  Put16(b, 0, 0xA5EC);  // wIdent
  Put16(b, 2, 0x00C1);  // nFib: Word 97
  Put16(b, 0x0A, encrypted ? 0x0100 : 0);
  return b;
}

}  // namespace wordtest
