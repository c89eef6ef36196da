// What an OLE compound file holds, read from its header, allocation table
// and directory only. Word 97-2003 documents are compound files with a
// "WordDocument" stream; an encrypted or password-protected Office Open XML
// document is a compound file holding "EncryptionInfo" and
// "EncryptedPackage" streams instead of a zip. The reader never trusts the
// file: every sector number, chain and size is checked against the file,
// and a file it cannot follow is reported as unreadable.
#pragma once

#include <QByteArray>
#include <QString>

namespace word::ooxml::cfb {

// Whether the first bytes of a file are the compound file signature.
bool HasSignature(const QByteArray& head);

enum class Content {
  Unreadable,         // not a compound file this reader can follow
  EncryptedPackage,   // an encrypted Office Open XML package
  WordDocument,       // a Word 97-2003 (or Word 6/95) document
  EncryptedWordDocument,  // the same, encrypted with a password
  Other,              // another kind of compound file (a workbook, ...)
};

// Classifies the compound file at path (Unreadable when it cannot be read).
Content Classify(const QString& path);

}  // namespace word::ooxml::cfb
