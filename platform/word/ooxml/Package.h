// An OPC package (.docx and friends) as a table of parts. The source zip
// stays open while the package lives; a part is inflated and parsed only
// when asked for. Saving writes a new archive atomically: parts nobody
// changed are copied raw (same compressed bytes, CRC and time), changed
// DOMs are serialised, and [Content_Types].xml and the .rels parts are
// rewritten only when they changed. Entry names never become file-system
// paths: everything lives in memory or in files named by us.
#pragma once

#include "ContentTypes.h"
#include "Relationships.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace word::ooxml {

class ZipReader;

class Package {
public:
  // Limits on input (files travel between people); exceeding one raises
  // WordError(Damaged). Only XML counts (media are copied, not parsed). The
  // declared sizes of the XML parts are checked when the package is opened,
  // before anything is inflated, and no entry inflates beyond its declared
  // size, so a refused file costs about its compressed size in memory.
  struct Limits {
    qint64 maxXmlPart = qint64(256) << 20;
    qint64 maxXmlTotal = qint64(1) << 30;
  };
  static Limits& DefaultLimits();  // tests lower them

  // Opens a package file. Raises WordError(Damaged) for a bad zip, unsafe or
  // repeated entry names, a missing or unreadable [Content_Types].xml, or
  // XML parts whose declared sizes exceed the limits.
  static std::unique_ptr<Package> Open(const QString& path);
  // The same over an archive already open.
  static std::unique_ptr<Package> Open(std::unique_ptr<ZipReader> zip);
  // A package with no parts (content types empty).
  static std::unique_ptr<Package> CreateEmpty();
  // An independent copy: parts, parsed DOMs, relationships and content
  // types are copied; the source archive (read-only) is shared, so unchanged
  // parts are neither read again nor inflated. New documents are cloned
  // from a blank package parsed once.
  std::unique_ptr<Package> Clone() const;
  ~Package();

  // The file the package reads unchanged parts from ("" when none).
  QString SourcePath() const;
  // The file named in the errors of parts read after opening (the
  // document's own file, also when the package is a converter's copy).
  // While it is "" the caller names the file.
  void SetDisplayName(const QString& name);

  // ---- parts
  bool HasPart(const QString& part) const;
  // Parts in package order, without [Content_Types].xml and the .rels parts.
  QStringList PartNames() const;
  QString ContentType(const QString& part) const;
  // The part's DOM, parsed on first use (Damaged when malformed or over the
  // limits). Call MarkDirty after changing it.
  pugi::xml_document& Dom(const QString& part);
  bool HasDom(const QString& part) const;
  void MarkDirty(const QString& part);
  // The part's current bytes (serialised when its DOM changed).
  QByteArray Bytes(const QString& part);
  // Adds a part, or replaces the content of an existing one.
  void PutPart(const QString& part, const QString& contentType, const QByteArray& bytes);
  // Removes a part with its own relationships and its Override.
  void RemovePart(const QString& part);
  // Whether the part will be written from memory (changed or new).
  bool IsChanged(const QString& part) const;
  // Whether two parts hold the same bytes. Parts both still as their files
  // hold them are judged by the CRC-32 and size their zip entries declare,
  // without inflating them; others by their bytes.
  static bool SameBytes(Package& a, const QString& partA, Package& b, const QString& partB);
  // What the part's zip entry declares of its content (CRC-32, size and
  // compressed size; SameBytes trusts the same), when the part is still as
  // the file holds it; "" otherwise. Nothing is read or inflated.
  // size gets the declared size.
  QByteArray StoredKey(const QString& part, qint64* size = nullptr) const;

  // ---- content types and relationships
  ContentTypes& Types() { return FTypes; }
  // The relationships of a part ("/" for the package), loaded on first use.
  Relationships& Rels(const QString& source);
  // The part the package's officeDocument relationship points to ("" when
  // there is none); strict tells whether it used the Strict namespace.
  QString MainPart(bool* strict = nullptr);
  // The target part of the first relationship of that type from source.
  QString RelatedPart(const QString& source, const QString& type);
  // Raises WordError(Damaged) for an internal relationship of source whose
  // target part is missing.
  void CheckTargets(const QString& source);

  // ---- saving
  // Writes the package to path atomically (AtomicFile.h), then reads
  // unchanged parts from the new file. Raises WordError(SaveFailed); the
  // old file and the in-memory state are unchanged then.
  void SaveTo(const QString& path);
  // The same to a target SaveTargetPath already resolved (a document's
  // save resolves it once for its checks).
  void SaveToTarget(const QString& target);
  // The bytes a save would write, as a zip in memory.
  QByteArray SaveToBytes();
  // Saves deflate even the small parts: for a package whose parts are
  // copied unchanged into many others (the blank document every new one
  // starts from), where the room saved multiplies and the time does not.
  void SetDeflateSmallParts(bool on) { FDeflateSmallParts = on; }

private:
  struct Part;
  Package();
  Part* Find(const QString& part) const;
  Part& Require(const QString& part) const;
  Part& AddEntry(const QString& part);
  QByteArray Inflate(Part& p, bool isXml);
  void CountXml(Part& p);
  [[noreturn]] void RaiseDamaged(const QString& why) const;
  void PrepareRelsParts();
  // Writes the archive to path ("" for none) and returns its bytes; order
  // gets the parts in the order of their entries.
  QByteArray WriteArchive(const QString& path, std::vector<Part*>* order = nullptr);
  // Reads unchanged parts from the archive just written to path (bytes),
  // whose entries hold the parts of order in turn.
  void Reopen(const QString& path, const QByteArray& bytes, const std::vector<Part*>& order);

  // The archive unchanged parts are read from: opened on first use when it
  // is one this package just wrote from memory (a new document saved and
  // closed at once, as each part of a split is, never reads it back).
  const ZipReader* Zip() const;

  mutable std::shared_ptr<const ZipReader> FZip;  // shared by clones
  mutable QString FPendingPath;     // an archive written to this file ...
  mutable QByteArray FPendingBytes;  // ... with these bytes, not opened yet
  std::vector<std::unique_ptr<Part>> FParts;  // package order
  QHash<QString, Part*> FByKey;
  std::map<QString, std::unique_ptr<Relationships>> FRels;  // by source key
  ContentTypes FTypes;
  qint64 FXmlDeclared = 0;  // the declared sizes of the XML parts counted so far
  QString FDisplayName;
  bool FDeflateSmallParts = false;
};

}  // namespace word::ooxml
