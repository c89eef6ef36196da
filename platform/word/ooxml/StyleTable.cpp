/*
 * Answers style questions by walking the w:styles tree on each call; only outline levels are
 * cached. Names are compared in display form on both sides, while ids must match exactly. Walks up
 * w:basedOn stop after 32 styles, so a circular chain ends. EnsureBuiltin is what adds styles
 * here, and it clears the level cache when it does.
 */
#include "StyleTable.h"

#include "BuiltinStyles.h"
#include "WordError.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace word::ooxml {

namespace {

QString Attr(const pugi::xml_node& n, const char* name) { return QString::fromUtf8(n.attribute(name).value()); }

QString StoredName(const pugi::xml_node& style) { return Attr(style.child("w:name"), "w:val"); }

}  // namespace

QString StyleTable::NameLocal(const QString& stored) {
  // "heading 1".."heading 9" and "toc 1".."toc 9", in any case. Looked up
  // for every style a merge or a search meets: no pattern engine here.
  const qsizetype n = stored.size();
  // "toc 1" is the shortest match at five characters, and the length test also guards the
  // indexing. "heading 10" fails, as a "1" and not a space precedes its last digit, and comes back
  // as stored.
  if (n >= 5 && stored[n - 2] == QLatin1Char(' ') && stored[n - 1] >= QLatin1Char('1') &&
      stored[n - 1] <= QLatin1Char('9')) {
    const QStringView word = QStringView(stored).left(n - 2);
    if (word.compare(QLatin1String("heading"), Qt::CaseInsensitive) == 0) return QStringLiteral("Heading ") + stored[n - 1];
    if (word.compare(QLatin1String("toc"), Qt::CaseInsensitive) == 0) return QStringLiteral("TOC ") + stored[n - 1];
  }
  static const QHash<QString, QString> fixed = {
      {QStringLiteral("footnote text"), QStringLiteral("Footnote Text")},
      {QStringLiteral("footnote reference"), QStringLiteral("Footnote Reference")},
      {QStringLiteral("endnote text"), QStringLiteral("Endnote Text")},
      {QStringLiteral("endnote reference"), QStringLiteral("Endnote Reference")},
      {QStringLiteral("annotation text"), QStringLiteral("Comment Text")},
      {QStringLiteral("header"), QStringLiteral("Header")},
      {QStringLiteral("footer"), QStringLiteral("Footer")},
      {QStringLiteral("caption"), QStringLiteral("Caption")},
      {QStringLiteral("normal"), QStringLiteral("Normal")},
      {QStringLiteral("title"), QStringLiteral("Title")},
      {QStringLiteral("hyperlink"), QStringLiteral("Hyperlink")},
  };
  // Only the key is lowercased; a name outside the table keeps its own case.
  return fixed.value(stored.toLower(), stored);
}

int StyleTable::Count() const {
  int n = 0;
  for (pugi::xml_node s = FRoot.child("w:style"); s; s = s.next_sibling("w:style")) ++n;
  return n;
}

// Null for an index past the end, and for a negative one, which counts down and never meets zero.
pugi::xml_node StyleTable::Item(int index) const {
  for (pugi::xml_node s = FRoot.child("w:style"); s; s = s.next_sibling("w:style"))
    if (index-- == 0) return s;
  return {};
}

pugi::xml_node StyleTable::ByName(const QString& name) const {
  const QString wanted = NameLocal(name);
  for (pugi::xml_node s = FRoot.child("w:style"); s; s = s.next_sibling("w:style"))
    if (NameLocal(StoredName(s)).compare(wanted, Qt::CaseInsensitive) == 0) return s;
  return {};
}

pugi::xml_node StyleTable::ById(const QString& id) const {
  const QByteArray utf8 = id.toUtf8();
  return FRoot.find_child_by_attribute("w:style", "w:styleId", utf8.constData());
}

// Searches by name first, so a document that stores the style under another id keeps using that
// id. A null root finds nothing there and is refused before anything is added.
std::pair<QString, bool> StyleTable::EnsureBuiltin(int wdId) {
  const BuiltinStyle* def = FindBuiltinStyle(wdId);
  if (!def) throw WordError(WordError::NotAvailable, QStringLiteral("The built-in style %1 is not supported.").arg(wdId));
  if (pugi::xml_node s = ByName(def->name)) return {Attr(s, "w:styleId"), false};
  if (!FRoot) throw WordError(WordError::NotAvailable, QStringLiteral("The document has no style definitions."));
  // Styles it builds on come first, so the new one never dangles.
  if (!def->basedOn.isEmpty() && !ById(def->basedOn))
    for (const BuiltinStyle& b : BuiltinStyles())
      if (b.id == def->basedOn && b.wdId) EnsureBuiltin(b.wdId);
  // The id may belong to a style of another name: if "Title" is taken the new style gets "Title1",
  // then "Title2".
  QString id = def->id;
  for (int n = 1; ById(id); ++n) id = def->id + QString::number(n);
  pugi::xml_node added = AppendBuiltinStyle(FRoot, *def);
  added.attribute("w:styleId").set_value(id.toUtf8().constData());
  // An id that had no style was cached as level 10, and the added styles may now define it.
  FOutline.clear();
  return {id, true};
}

std::pair<QString, bool> StyleTable::EnsureByName(const QString& name) {
  if (pugi::xml_node s = ByName(name)) return {Attr(s, "w:styleId"), false};
  // The table of built-ins is asked by lowercase display name, so "HEADING 2" is looked up as
  // "heading 2". An entry without a wdId can't be created and ends in BadIndex.
  if (const BuiltinStyle* def = FindBuiltinStyle(NameLocal(name).toLower()); def && def->wdId)
    return EnsureBuiltin(def->wdId);
  throw WordError(WordError::BadIndex, msg::BadIndex());
}

// An explicit w:pStyle is returned even when no such style exists; ParagraphStyleName then shows
// the bare id.
QString StyleTable::ParagraphStyleId(const pugi::xml_node& p) const {
  const QString id = Attr(p.child("w:pPr").child("w:pStyle"), "w:val");
  if (!id.isEmpty()) return id;
  for (pugi::xml_node s = FRoot.child("w:style"); s; s = s.next_sibling("w:style"))
    if (Attr(s, "w:type") == QLatin1String("paragraph") && s.attribute("w:default").as_bool()) return Attr(s, "w:styleId");
  return {};
}

QString StyleTable::ParagraphStyleName(const StoryEntry& e) const {
  if (e.kind == MarkKind::RowEnd) return {};
  const QString id = ParagraphStyleId(e.node);
  const pugi::xml_node s = ById(id);
  return s ? NameLocal(StoredName(s)) : id;
}

// A w:next that names a missing style counts as none.
QString StyleTable::NextStyleId(const QString& id) const {
  const QString next = Attr(ById(id).child("w:next"), "w:val");
  return ById(next) ? next : QString();
}

int StyleTable::StyleOutline(const QString& id, int) {
  if (id.isEmpty()) return 10;
  if (auto it = FOutline.constFind(id); it != FOutline.constEnd()) return *it;
  int level = 0;
  // The style's own or inherited level first, then a "heading N" name.
  pugi::xml_node s = ById(id);
  // The stored level is zero-based: 0 becomes 1, and 9, body text, becomes 10. Zero in level means
  // not found yet, which the clamp to at least 1 keeps distinct.
  for (int hops = 0; s && hops < 32 && !level; ++hops) {
    if (pugi::xml_attribute a = s.child("w:pPr").child("w:outlineLvl").attribute("w:val"))
      level = std::clamp(a.as_int() + 1, 1, 10);
    else
      s = ById(Attr(s.child("w:basedOn"), "w:val"));
  }
  // Only the style's own name is tried here, not those of the styles it is based on.
  if (!level) {
    static const QRegularExpression heading(QStringLiteral("^heading ([1-9])$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = heading.match(StoredName(ById(id)));
    level = m.hasMatch() ? m.captured(1).toInt() : 10;
  }
  FOutline.insert(id, level);
  return level;
}

// A level set on the paragraph itself overrides its style, even when it says body text.
int StyleTable::OutlineLevel(const StoryEntry& e) {
  if (e.kind == MarkKind::RowEnd) return 10;
  if (pugi::xml_attribute a = e.node.child("w:pPr").child("w:outlineLvl").attribute("w:val"))
    return std::clamp(a.as_int() + 1, 1, 10);
  return StyleOutline(ParagraphStyleId(e.node), 0);
}

// The nearest element wins whatever its value, so a w:b that switches bold off hides a base
// style's bold.
pugi::xml_node StyleTable::Inherited(const QString& styleId, const char* container, const char* prop) const {
  pugi::xml_node s = ById(styleId);
  for (int hops = 0; s && hops < 32; ++hops) {
    if (pugi::xml_node n = s.child(container).child(prop)) return n;
    s = ById(Attr(s.child("w:basedOn"), "w:val"));
  }
  return {};
}

// The defaults sit one level deeper than in a style: w:rPr inside w:rPrDefault, w:pPr inside
// w:pPrDefault.
pugi::xml_node StyleTable::DefaultProps(const char* container) const {
  const bool run = std::strcmp(container, "w:rPr") == 0;
  return FRoot.child("w:docDefaults").child(run ? "w:rPrDefault" : "w:pPrDefault").child(container);
}

}  // namespace word::ooxml
