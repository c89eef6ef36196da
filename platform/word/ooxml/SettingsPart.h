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
  // saved, when given, is the document's Saved flag that Changed clears.
  SettingsPart(Package& pkg, QString mainPart, bool* saved = nullptr);
  explicit SettingsPart(DocumentImpl& doc);

  // The element, or an empty node (also when there is no settings part).
  pugi::xml_node Find(const char* qname);
  // The element, created at its place when missing (the caller then calls
  // Changed or MarkDirty).
  pugi::xml_node Ensure(const char* qname);
  // On/off elements (w:trackRevisions, w:evenAndOddHeaders, ...).
  bool Flag(const char* qname);
  // Returns whether it changed; a change clears the document's Saved.
  bool SetFlag(const char* qname, bool on);

  // w:zoom@w:percent; a w:zoom without a percent (w:val="bestFit") and a
  // missing one read as 100. Setting it is view state: written at the next
  // save, Saved left alone; an unchanged value writes nothing.
  int Zoom();
  void SetZoom(int percent);
  // w:defaultTabStop in points (36 when missing).
  double DefaultTabStop();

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
  bool* FSaved;
};

}  // namespace word::ooxml
