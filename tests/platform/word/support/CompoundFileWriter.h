// Writes small OLE compound files (version 3, 512-byte sectors) holding the
// given streams at the top level, so tests can make Word 97-2003 documents
// and encrypted packages without keeping binary files. Every stream lives
// in the regular sectors (the writer pads none into a mini stream), which is
// enough for readers that look at the directory and at the start of the
// Word document stream. At most about 60 KB in all.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace wordtest {

struct CompoundStream {
  QString name;
  QByteArray data;
};

QByteArray CompoundFile(const QVector<CompoundStream>& streams);

// The first bytes of a Word 97-2003 "WordDocument" stream (4096 bytes, its
// magic number and flags), encrypted with a password or not.
QByteArray WordDocumentStream(bool encrypted);

}  // namespace wordtest
