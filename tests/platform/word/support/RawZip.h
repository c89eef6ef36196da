// Writes zip archives byte by byte (stored entries), so tests can make the
// damaged packages no well-behaved zip library would: repeated names,
// unsafe names, sizes that lie.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <optional>

namespace wordtest {

struct RawEntry {
  QString name;
  QByteArray data;
  qint64 declaredSize = -1;  // >= 0: the size written into the headers
  // Set: data is already a raw deflate stream of an entry with this CRC
  // (declaredSize its inflated size), written as a deflated entry.
  std::optional<quint32> deflatedCrc{};
};

QByteArray RawZip(const QVector<RawEntry>& entries);

// The entries of a readable zip, in order (for rebuilding a variant of it).
QVector<RawEntry> ReadEntries(const QString& path);

// What an entry is stored as: its bytes inflated and as stored, CRC,
// method and time.
struct StoredEntry {
  QString name;
  QByteArray data;
  QByteArray compressed;
  quint32 crc = 0;
  int method = 0;
  qint64 mtime = 0;
};
QVector<StoredEntry> ReadStored(const QString& path);

}  // namespace wordtest
