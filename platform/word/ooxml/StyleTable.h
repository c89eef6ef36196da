// The document's style definitions as the text model needs them: lookups
// by UI name (case-insensitive, through the table of built-in display
// names), outline levels per style (cached), and creation of missing
// built-in styles from the blank document's definitions.
#pragma once

#include "StoryText.h"

#include <QHash>
#include <QString>

namespace word::ooxml {

class StyleTable {
public:
  // root: the w:styles element, or null when the document has none.
  explicit StyleTable(pugi::xml_node root) : FRoot(root) {}

  // Word's display name of a stored style name ("heading 1" -> "Heading 1").
  static QString NameLocal(const QString& stored);

  int Count() const;
  pugi::xml_node Item(int index) const;  // 0-based, file order
  pugi::xml_node ByName(const QString& name) const;
  pugi::xml_node ById(const QString& id) const;
  // The style id of the built-in style, created when missing; the second
  // value tells whether the table changed.
  std::pair<QString, bool> EnsureBuiltin(int wdId);
  // The id to use for a name (built-in names created when missing).
  std::pair<QString, bool> EnsureByName(const QString& name);

  // The paragraph's style id (the default paragraph style when none).
  QString ParagraphStyleId(const pugi::xml_node& p) const;
  QString ParagraphStyleName(const StoryEntry& e) const;
  // The style Enter leads to from a paragraph style (its w:next), or "".
  QString NextStyleId(const QString& id) const;
  // 1-9, or 10 for body text; row ends are body text.
  int OutlineLevel(const StoryEntry& e);

  // The property element prop (e.g. "w:jc") inside container ("w:pPr" or
  // "w:rPr") of the style or the nearest style it is based on; null when
  // none of them sets it.
  pugi::xml_node Inherited(const QString& styleId, const char* container, const char* prop) const;
  // The same property in the document defaults (w:docDefaults).
  pugi::xml_node Default(const char* container, const char* prop) const { return DefaultProps(container).child(prop); }
  // The w:pPr or w:rPr of the document defaults, or null.
  pugi::xml_node DefaultProps(const char* container) const;

private:
  int StyleOutline(const QString& id, int unused = 0);
  pugi::xml_node FRoot;
  QHash<QString, int> FOutline;  // style id -> level
};

}  // namespace word::ooxml
