/*
 * Keeps a package as a table of parts whose content is loaded on demand from a zip archive,
 * changed in memory and written out as a new archive. Opening fills the table from the zip entries
 * and checks the declared XML sizes; DOMs, bytes and relationships are read when first asked for.
 * A save first turns changed relationships and content types into parts, then writes the live
 * parts, then binds them to the new archive. Lookups go by partname::Key, and a removed part keeps
 * its slot, only marked, until a save to a file drops it.
 */
#include "Package.h"

#include "AtomicFile.h"
#include "PartName.h"
#include "WordError.h"
#include "Xml.h"
#include "XmlNames.h"
#include "ZipArchive.h"


#include <algorithm>

namespace word::ooxml {

namespace {
const QString kContentTypesPart = QStringLiteral("/[Content_Types].xml");
const QString kPackageRelsPart = QStringLiteral("/_rels/.rels");

// Either the extension or the content type is enough, so a part named .xml counts against the
// limits whatever its declared type.
bool LooksXml(const QString& part, const QString& type) {
  const QString ext = partname::Extension(part);
  return ext == QLatin1String("xml") || ext == QLatin1String("rels") || type.endsWith(QLatin1String("+xml")) ||
         type == QLatin1String(ct::xml) || type == QLatin1String("text/xml");
}

QString DamagedText(const QString& file, const QString& why) {
  return file.isEmpty() ? why : QStringLiteral("The file %1 is damaged: %2.").arg(file, why);
}

// Runs f; a damaged-part error it raises names the document's file (once
// the package has one to name).
template <class F>
auto NamingFile(const QString& file, F&& f) {
  try {
    return f();
  } catch (const WordError& e) {
    // Other kinds of error pass unchanged, and so does a damaged one while there is no name, which
    // leaves the naming to the caller.
    if (e.kind() != WordError::Damaged || file.isEmpty()) throw;
    throw WordError(WordError::Damaged, DamagedText(file, e.Message()));
  }
}
}  // namespace

// The current content is the first of these that applies: the dom when domDirty, then bytes, then
// the zip entry at srcIndex. A dom that is not dirty is only a cache. bytes is optional because an
// empty array is real content, unlike no replacement at all.
struct Package::Part {
  QString name;
  qint64 srcIndex = -1;                       // entry in FZip, -1 when not there
  std::unique_ptr<pugi::xml_document> dom;    // parsed on first use
  std::optional<QByteArray> bytes;            // new or replaced content
  bool domDirty = false;
  bool removed = false;
  bool counted = false;                      // its declared size is in FXmlDeclared
};

// One object serves the whole process, so a changed limit applies to every package from then on.
Package::Limits& Package::DefaultLimits() {
  static Limits limits;
  return limits;
}

Package::Package() = default;
Package::~Package() = default;

std::unique_ptr<Package> Package::CreateEmpty() {
  std::unique_ptr<Package> p(new Package);
  p->FTypes.Clear();
  return p;
}

std::unique_ptr<Package> Package::Clone() const {
  std::unique_ptr<Package> p(new Package);
  // Opens an archive still pending from a save. Without this FZip could be null here, and the
  // clone's parts would have indexes but nothing to read from.
  Zip();
  p->FZip = FZip;
  for (const auto& part : FParts) {
    auto copy = std::make_unique<Part>();
    copy->name = part->name;
    copy->srcIndex = part->srcIndex;
    copy->bytes = part->bytes;
    copy->domDirty = part->domDirty;
    copy->removed = part->removed;
    copy->counted = part->counted;
    if (part->dom) {
      copy->dom = std::make_unique<pugi::xml_document>();
      // reset with a document copies the whole tree, so nodes held from the original do not point
      // into the clone.
      copy->dom->reset(*part->dom);
    }
    p->FByKey.insert(partname::Key(copy->name), copy.get());
    p->FParts.push_back(std::move(copy));
  }
  for (const auto& [key, rels] : FRels) p->FRels.emplace(key, std::make_unique<Relationships>(*rels));
  p->FTypes.CopyFrom(FTypes);
  p->FXmlDeclared = FXmlDeclared;
  p->FDisplayName = FDisplayName;
  return p;
}

std::unique_ptr<Package> Package::Open(const QString& path) { return Open(std::make_unique<ZipReader>(path)); }

std::unique_ptr<Package> Package::Open(std::unique_ptr<ZipReader> zip) {
  std::unique_ptr<Package> p(new Package);
  p->FZip = std::move(zip);
  const qint64 n = p->FZip->Count();
  for (qint64 i = 0; i < n; ++i) {
    const QString entry = p->FZip->Name(i);
    if (entry.endsWith(QLatin1Char('/'))) continue;  // folder entries carry nothing
    const QString problem = partname::EntryProblem(entry);
    if (!problem.isEmpty()) throw WordError(WordError::Damaged, QStringLiteral("the package has %1").arg(problem));
    const QString part = partname::FromEntry(entry);
    // Names are compared by key, so two spellings with the same key also count as a repeat.
    if (p->Find(part))
      throw WordError(WordError::Damaged, QStringLiteral("the package has the entry \"%1\" twice").arg(entry));
    // The index is the one in the archive, with skipped folder entries counted, so it can differ
    // from the position in FParts.
    p->AddEntry(part).srcIndex = i;
  }
  Part* types = p->Find(kContentTypesPart);
  if (!types) throw WordError(WordError::Damaged, QStringLiteral("[Content_Types].xml is missing"));
  // The types must be loaded before the size check below, which asks for each part's content type.
  // Inflate has already counted this part, and its counted flag keeps the loop from adding it
  // again.
  p->FTypes.Load(p->Inflate(*types, true));
  // Every XML part's declared size is checked now, before any of them is
  // inflated: a small file that would inflate beyond the limits is refused
  // at once instead of when a part is first read.
  for (const auto& part : p->FParts)
    if (LooksXml(part->name, p->ContentType(part->name))) p->CountXml(*part);
  return p;
}

void Package::SetDisplayName(const QString& name) { FDisplayName = name; }

// Adds a part's declared size to the total once. Both limits are inclusive: with the defaults,
// four parts of 256 MiB reach the total of 1 GiB exactly and pass, and one more part of a single
// byte raises. New parts have no zip entry and are not counted.
void Package::CountXml(Part& p) {
  if (p.counted || p.srcIndex < 0 || !Zip()) return;
  const Limits& limits = DefaultLimits();
  const qint64 declared = Zip()->Size(p.srcIndex);
  if (declared > limits.maxXmlPart)
    RaiseDamaged(QStringLiteral("%1 is too large (%2 bytes, at most %3 allowed)")
                     .arg(partname::ToEntry(p.name))
                     .arg(declared)
                     .arg(limits.maxXmlPart));
  if (FXmlDeclared + declared > limits.maxXmlTotal)
    RaiseDamaged(QStringLiteral("the package holds more XML than the %1 bytes allowed").arg(limits.maxXmlTotal));
  // A negative size must not lower the total.
  FXmlDeclared += std::max<qint64>(declared, 0);
  p.counted = true;
}

void Package::RaiseDamaged(const QString& why) const {
  throw WordError(WordError::Damaged, DamagedText(FDisplayName, why));
}

QString Package::SourcePath() const { return FZip ? FZip->Path() : FPendingPath; }

// Returns null when the package has no archive, so callers test the result. It is const although
// it may open the pending archive; the members it changes are mutable. A non-empty FPendingPath is
// the sign that one is waiting.
const ZipReader* Package::Zip() const {
  if (!FZip && !FPendingPath.isEmpty()) {
    FZip = std::make_shared<ZipReader>(FPendingPath, FPendingBytes);
    FPendingPath.clear();
    FPendingBytes.clear();
  }
  return FZip.get();
}

// A removed part is reported as missing although it is still in FByKey.
Package::Part* Package::Find(const QString& part) const {
  Part* p = FByKey.value(partname::Key(part), nullptr);
  return p && !p->removed ? p : nullptr;
}

Package::Part& Package::Require(const QString& part) const {
  Part* p = Find(part);
  if (!p) throw WordError(WordError::Damaged, QStringLiteral("the part %1 is missing").arg(part));
  return *p;
}

// Wipes whatever entry has this key, live or removed, so callers look with Find first. Reusing the
// old object keeps its place in the package order and the pointer in FByKey valid.
Package::Part& Package::AddEntry(const QString& part) {
  const QString key = partname::Key(part);
  if (Part* old = FByKey.value(key, nullptr)) {
    // A removed part coming back starts afresh.
    *old = Part{};
    old->name = part;
    return *old;
  }
  auto p = std::make_unique<Part>();
  p->name = part;
  // The map can hold raw pointers because the parts are allocated singly; growing FParts moves
  // only the owners.
  Part* raw = p.get();
  FParts.push_back(std::move(p));
  FByKey.insert(key, raw);
  return *raw;
}

bool Package::HasPart(const QString& part) const { return Find(part) != nullptr; }

QStringList Package::PartNames() const {
  QStringList out;
  for (const auto& p : FParts) {
    if (p->removed) continue;
    const QString key = partname::Key(p->name);
    if (key == partname::Key(kContentTypesPart) || key.endsWith(QLatin1String(".rels"))) continue;
    out << p->name;
  }
  return out;
}

QString Package::ContentType(const QString& part) const { return FTypes.TypeOf(part); }

QByteArray Package::Inflate(Part& p, bool isXml) {
  if (p.bytes) return *p.bytes;
  // A part with neither bytes nor an archive entry reads as empty, which is not an error.
  if (p.srcIndex < 0 || !Zip()) return {};
  // Stays outside NamingFile because RaiseDamaged already puts the file's name in the message;
  // inside, it would be named twice.
  if (isXml) CountXml(p);  // read as XML though its name and type did not say so
  return NamingFile(FDisplayName, [&] { return Zip()->Read(p.srcIndex, isXml ? DefaultLimits().maxXmlPart : -1); });
}

// The returned reference survives a save, as Reopen keeps parsed DOMs, but PutPart and RemovePart
// destroy the document behind it.
pugi::xml_document& Package::Dom(const QString& part) {
  Part& p = Require(part);
  if (!p.dom) {
    auto dom = std::make_unique<pugi::xml_document>();
    const QByteArray bytes = Inflate(p, true);
    NamingFile(FDisplayName, [&] { xml::Parse(*dom, bytes, part); });
    // Stored only after parsing succeeded, so a malformed part never leaves a half-built DOM
    // behind.
    p.dom = std::move(dom);
  }
  return *p.dom;
}

bool Package::HasDom(const QString& part) const {
  const Part* p = Find(part);
  return p && p->dom;
}

void Package::MarkDirty(const QString& part) {
  Part& p = Require(part);
  // Without a DOM there is no parsed tree that could have been changed, so the call does nothing.
  if (p.dom) p.domDirty = true;
}

QByteArray Package::Bytes(const QString& part) {
  Part& p = Require(part);
  // A DOM that was only read is passed over, so parsing a part does not alter the bytes it gives.
  if (p.dom && p.domDirty) return xml::Serialize(*p.dom);
  return Inflate(p, LooksXml(part, ContentType(part)));
}

void Package::PutPart(const QString& part, const QString& contentType, const QByteArray& bytes) {
  Part* existing = Find(part);
  Part& p = existing ? *existing : AddEntry(part);
  p.bytes = bytes;
  // The old DOM must go, or Dom would go on returning the former content. An existing part keeps
  // its srcIndex, but bytes now takes precedence over it.
  p.dom.reset();
  p.domDirty = false;
  if (!contentType.isEmpty()) FTypes.Assign(part, contentType);
}

// Removes only what belongs to the part itself. Relationships of other parts that point to it
// stay, so the caller has to remove those. An unknown part is ignored.
void Package::RemovePart(const QString& part) {
  Part* p = Find(part);
  if (!p) return;
  p->removed = true;
  p->dom.reset();
  p->bytes.reset();
  FTypes.RemoveOverride(part);
  const QString rels = partname::RelsPartOf(part);
  if (Part* r = Find(rels)) r->removed = true;
  // A changed set left here would make PrepareRelsParts write the .rels part again at the next
  // save.
  FRels.erase(partname::Key(part));
}

bool Package::IsChanged(const QString& part) const {
  const Part* p = Find(part);
  return p && (p->bytes || p->domDirty || p->srcIndex < 0);
}

bool Package::SameBytes(Package& a, const QString& partA, Package& b, const QString& partB) {
  auto stored = [](Package& pkg, const QString& part, quint32* crc, qint64* size) {
    const Part* p = pkg.Find(part);
    // Declared values describe the content only while the part is untouched in its archive. If
    // that fails for either side, both are compared by their full bytes.
    if (!p || !pkg.Zip() || p->srcIndex < 0 || pkg.IsChanged(part)) return false;
    *size = pkg.Zip()->Size(p->srcIndex);
    return *size >= 0 && pkg.Zip()->Crc(p->srcIndex, crc);
  };
  quint32 crcA = 0, crcB = 0;
  qint64 sizeA = 0, sizeB = 0;
  if (stored(a, partA, &crcA, &sizeA) && stored(b, partB, &crcB, &sizeB)) return crcA == crcB && sizeA == sizeB;
  return a.Bytes(partA) == b.Bytes(partB);
}

// Uses FZip directly instead of Zip(), so a pending archive is not opened for this and the key is
// then empty.
QByteArray Package::StoredKey(const QString& part, qint64* declared) const {
  const Part* p = Find(part);
  if (!p || !FZip || p->srcIndex < 0 || IsChanged(part)) return {};
  quint32 crc = 0;
  const qint64 size = FZip->Size(p->srcIndex), packed = FZip->CompressedSize(p->srcIndex);
  if (size < 0 || packed < 0 || !FZip->Crc(p->srcIndex, &crc)) return {};
  QByteArray key;
  // Three 8-byte values make a key of 24 bytes in the machine's own byte order, fit for comparing
  // within a run but not for storing in files.
  for (const qint64 v : {qint64(crc), size, packed}) key.append(reinterpret_cast<const char*>(&v), sizeof v);
  if (declared) *declared = size;
  return key;
}

Relationships& Package::Rels(const QString& source) {
  // An empty source and "/" both mean the package itself and share one cached set.
  const QString src = source.isEmpty() ? QStringLiteral("/") : source;
  const QString key = partname::Key(src);
  auto it = FRels.find(key);
  if (it != FRels.end()) return *it->second;
  auto rels = std::make_unique<Relationships>(src);
  const QString relsPart = partname::RelsPartOf(src);
  if (Part* p = Find(relsPart)) {
    const QByteArray bytes = Inflate(*p, true);
    NamingFile(FDisplayName, [&] { rels->Load(bytes, relsPart); });
  }
  // Cached only after loading, so a failed load is tried again. A source without a .rels part gets
  // an empty set, and PrepareRelsParts creates the part if something is added.
  return *FRels.emplace(key, std::move(rels)).first->second;
}

QString Package::MainPart(bool* strict) {
  Relationships& rels = Rels(QStringLiteral("/"));
  const QString transitionalType = rel::Type("officeDocument");
  const QString strictType = QLatin1String(rel::strictBase) + QStringLiteral("officeDocument");
  // The first officeDocument relationship of either namespace decides. strict is left untouched
  // when there is none, so callers should initialise it. An external target yields no part name.
  for (const auto& r : rels.Items()) {
    const bool transitional = r.type == transitionalType;
    const bool isStrict = r.type == strictType;
    if (!transitional && !isStrict) continue;
    if (strict) *strict = isStrict;
    return r.external ? QString() : r.targetPart;
  }
  return {};
}

QString Package::RelatedPart(const QString& source, const QString& type) {
  const Relationship* r = Rels(source).FirstOfType(type);
  return r && !r->external ? r->targetPart : QString();
}

void Package::CheckTargets(const QString& source) {
  for (const auto& r : Rels(source).Items()) {
    if (r.external) continue;
    if (r.targetPart.isEmpty() || !HasPart(r.targetPart))
      throw WordError(WordError::Damaged, QStringLiteral("relationship %1 of %2 targets the missing part %3")
                                              .arg(r.id, source, r.targetPart.isEmpty() ? r.target : r.targetPart));
  }
}

// Every changed relationship set gets its .rels part (created when new,
// removed when it became empty).
void Package::PrepareRelsParts() {
  // The changed flags are not cleared here but in Reopen, so after a failed write or SaveToBytes
  // the next save prepares the same parts again.
  for (auto& [key, rels] : FRels) {
    if (!rels->Changed()) continue;
    const QString relsPart = partname::RelsPartOf(rels->Source());
    Part* p = Find(relsPart);
    if (rels->Empty()) {
      if (p) p->removed = true;
      continue;
    }
    Part& part = p ? *p : AddEntry(relsPart);
    part.bytes = rels->Serialize();
  }
  if (FTypes.Changed() || !Find(kContentTypesPart)) {
    // The .rels parts added above get no Override of their own, so their type has to come from
    // this default.
    if (FTypes.DefaultFor(QStringLiteral("rels")).isEmpty()) FTypes.SetDefault(QStringLiteral("rels"), QLatin1String(ct::rels));
    if (FTypes.DefaultFor(QStringLiteral("xml")).isEmpty()) FTypes.SetDefault(QStringLiteral("xml"), QLatin1String(ct::xml));
    Part* t = Find(kContentTypesPart);
    Part& part = t ? *t : AddEntry(kContentTypesPart);
    part.bytes = FTypes.Serialize();
  }
}

QByteArray Package::WriteArchive(const QString& path, std::vector<Part*>* order) {
  // A store threshold of 0 instead of kStoreBelow makes the writer deflate small parts too.
  ZipWriter w(path, FDeflateSmallParts ? 0 : ZipWriter::kStoreBelow);
  auto write = [&](Part& p) {
    const QString entry = partname::ToEntry(p.name);
    // Follows the same precedence as Bytes, but copies an untouched entry raw instead of inflating
    // it.
    if (p.dom && p.domDirty) w.AddBytes(entry, xml::Serialize(*p.dom));
    else if (p.bytes) w.AddBytes(entry, *p.bytes);
    else if (p.srcIndex >= 0 && Zip()) w.AddRaw(entry, *Zip(), p.srcIndex);
    else w.AddBytes(entry, {});
    // The position in order equals the entry's index in the new archive, which Reopen relies on.
    if (order) order->push_back(&p);
  };
  // The content types and the package relationships lead, as readers that
  // stream the archive expect.
  const QString first[] = {kContentTypesPart, kPackageRelsPart};
  for (const QString& name : first)
    if (Part* p = Find(name)) write(*p);
  for (const auto& p : FParts) {
    if (p->removed) continue;
    const QString key = partname::Key(p->name);
    // Both were written above; a second copy would make the archive unreadable to Open, which
    // refuses repeated entries.
    if (key == partname::Key(kContentTypesPart) || key == partname::Key(kPackageRelsPart)) continue;
    write(*p);
  }
  w.Close();
  return w.Bytes();
}

void Package::Reopen(const QString& path, const QByteArray& bytes, const std::vector<Part*>& order) {
  // A small archive is read back from the bytes just written (the same as
  // the file's, which was flushed before its rename), and only when a part
  // is read from it; a large one from the file at once, so that its bytes
  // are not held twice.
  constexpr qsizetype kReadFromMemoryUpTo = qsizetype(16) << 20;
  std::unique_ptr<ZipReader> zip;
  if (bytes.size() > kReadFromMemoryUpTo) {
    // A large archive is opened and counted before the table is touched, so a failure here leaves
    // the parts as they were.
    zip = std::make_unique<ZipReader>(path);
    if (zip->Count() != qint64(order.size()))
      throw WordError(WordError::Damaged, QStringLiteral("it holds %1 entries, not %2").arg(zip->Count()).arg(order.size()));
  }
  // For example, [Content_Types].xml gets index 0, the package relationships, when present, 1, and
  // the other parts follow.
  for (qint64 i = 0; i < qint64(order.size()); ++i) order[size_t(i)]->srcIndex = i;
  std::vector<std::unique_ptr<Part>> kept;
  FByKey.clear();
  for (auto& p : FParts) {
    if (p->removed) continue;
    // The new archive holds this content now. The DOM is kept, since it matches what was just
    // written.
    p->bytes.reset();
    p->domDirty = false;
    p->counted = true;  // written by us
    FByKey.insert(partname::Key(p->name), p.get());
    kept.push_back(std::move(p));
  }
  FParts = std::move(kept);
  for (auto& [key, rels] : FRels) rels->SetChanged(false);
  FTypes.SetChanged(false);
  FPendingPath = zip ? QString() : path;
  FPendingBytes = zip ? QByteArray() : bytes;
  // Comes last because the two lines above still test zip. For a small archive this sets FZip to
  // null, which lets Zip() open the pending one; clones keep the old reader through their shared
  // pointer.
  FZip = std::move(zip);
}

void Package::SaveTo(const QString& path) { SaveToTarget(SaveTargetPath(path)); }

void Package::SaveToTarget(const QString& target) {
  PrepareRelsParts();
  QByteArray bytes;
  std::vector<Part*> order;
  AtomicReplace(target, [&](const QString& temp) {
    // Starts from an empty list, so entries from an earlier run of the callback could not shift
    // the indexes.
    order.clear();
    bytes = WriteArchive(temp, &order);
  });
  try {
    Reopen(target, bytes, order);
  } catch (const WordError& e) {
    throw WordError(WordError::SaveFailed,
                    QStringLiteral("Could not save %1: the written file cannot be read back (%2)").arg(target, e.Message()));
  }
}

// Nothing is reopened, so the package keeps its changes and goes on reading from its present
// archive.
QByteArray Package::SaveToBytes() {
  PrepareRelsParts();
  return WriteArchive(QString());
}

}  // namespace word::ooxml
