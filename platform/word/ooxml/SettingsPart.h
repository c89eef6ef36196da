// The document's settings part (word/settings.xml): the one accessor every
// document-wide setting goes through. Reads never create anything; the
// first write creates the part (with its relationship and content type)
// when the document has none. Elements are inserted in schema order.
#pragma once

#include <QString>

#include <pugixml.hpp>

namespace word::ooxml {

class DocumentImpl;
class Package;

class SettingsPart {
public:
  explicit SettingsPart(DocumentImpl& doc);
  // Over a bare package (used while saving): Changed() then only marks the
  // part for writing, as there is no document whose Saved could change.
  SettingsPart(Package& pkg, QString mainPart);

  bool Exists() { return !Part(false).isEmpty(); }
  // The element, or an empty node (also when there is no settings part).
  pugi::xml_node Find(const char* qname);
  // The element, created at its place when missing (the caller then calls
  // Changed or MarkDirty).
  pugi::xml_node Ensure(const char* qname);
  // On/off elements (w:trackRevisions, w:evenAndOddHeaders, ...).
  bool Flag(const char* qname);
  // Returns whether it changed; a change clears the document's Saved.
  bool SetFlag(const char* qname, bool on);

  // A setting changed: the part is written at the next save and the
  // document counts as changed.
  void Changed();
  // View state (zoom): written at the next save, Saved left alone.
  void MarkDirty();

private:
  QString Part(bool create);
  pugi::xml_node Root(bool create);
  Package& FPkg;
  QString FMainPart;
  bool* FSaved = nullptr;
};

}  // namespace word::ooxml
