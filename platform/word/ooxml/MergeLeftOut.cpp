/*
 * Compares the source package with the target and writes one sentence for each kind of content the
 * insert leaves behind. Notes runs the checks in a fixed order and gathers their sentences; a
 * check with nothing to tell adds none. Theme, defaults and settings are compared with the
 * target's, while fonts, macros, glossary and custom XML are reported whenever the source has
 * them. Apart from that, EvenAndOddHeaders reads one setting and EvenLikeDefault edits section
 * properties in place.
 */
#include "MergeLeftOut.h"

#include "Package.h"
#include "PropXml.h"
#include "Xml.h"
#include "XmlNames.h"
#include "XmlWalk.h"

#include <cstring>
#include <string>

namespace word::ooxml::leftout {

namespace {

using xml::Is;

QString Quoted(const QStringList& names) {
  QStringList q;
  for (const QString& n : names) q << QLatin1Char('"') + n + QLatin1Char('"');
  return q.join(QStringLiteral(", "));
}

// The target parts of the main part's relationships of a type.
QStringList Related(Package& pkg, const QString& main, const QString& type) {
  // External targets and parts absent from the package are skipped, so callers can open each name
  // returned. The order is that of the relationships.
  QStringList out;
  for (const Relationship& r : pkg.Rels(main).Items())
    if (r.type == type && !r.external && !r.targetPart.isEmpty() && pkg.HasPart(r.targetPart)) out << r.targetPart;
  return out;
}

// Gives a null node when there is no settings part. Looking up a child of a null node gives null
// again, so callers need no check of their own.
pugi::xml_node SettingsRoot(Package& pkg, const QString& main) {
  const QString part = pkg.RelatedPart(main, rel::Type("settings"));
  if (part.isEmpty() || !pkg.HasPart(part)) return {};
  return pkg.Dom(part).document_element();
}

// The source's settings, only read: the same stored part parsed for an
// earlier merge serves.
pugi::xml_node SourceSettingsRoot(MergeState& st) {
  const QString part = st.src.RelatedPart(st.srcMain, rel::Type("settings"));
  if (part.isEmpty() || !st.src.HasPart(part)) return {};
  return sourcecache::Root(st.src, part, st.sharedParts);
}

// Document-wide settings that change how content looks, with the words a
// user knows them by.
struct LookSetting {
  const char* element;
  const char* words;
};
// The order here is the order of the words in the note.
const LookSetting kLookSettings[] = {
    {"w:defaultTabStop", "default tab stops"},
    {"w:mirrorMargins", "mirrored margins"},
    {"w:gutterAtTop", "gutter position"},
    {"w:bookFoldPrinting", "book fold"},
    {"w:autoHyphenation", "automatic hyphenation"},
    {"w:hyphenationZone", "hyphenation zone"},
    {"w:doNotHyphenateCaps", "hyphenation of capitals"},
    {"w:footnotePr", "footnote numbering"},
    {"w:endnotePr", "endnote numbering"},
    {"w:compat", "compatibility options"},
};

// Whether both documents hold the same settings part, byte for byte (as
// documents made from the same blank or template usually do). A part
// changed since it was read is not serialised for this: the settings that
// matter are compared one by one then.
bool SameSettings(MergeState& st) {
  const QString src = st.src.RelatedPart(st.srcMain, rel::Type("settings"));
  const QString dst = st.dst.RelatedPart(st.dstMain, rel::Type("settings"));
  // False does not mean that the settings differ, only that this shortcut cannot tell; the caller
  // then compares element by element.
  return !src.isEmpty() && !dst.isEmpty() && st.src.HasPart(src) && st.dst.HasPart(dst) &&
         !st.src.IsChanged(src) && !st.dst.IsChanged(dst) && Package::SameBytes(st.src, src, st.dst, dst);
}

QString DifferingSettings(MergeState& st) {
  if (SameSettings(st)) return {};
  const pugi::xml_node src = SourceSettingsRoot(st);
  // A source without settings has nothing that could be lost.
  if (!src) return {};
  const pugi::xml_node dst = SettingsRoot(st.dst, st.dstMain);
  QStringList differ;
  for (const LookSetting& s : kLookSettings) {
    // Only what the source sets is looked at; a setting found in the target alone is not named. If
    // the source has a default tab stop of 720 and the target one of 708, "default tab stops" goes
    // into the note.
    const pugi::xml_node a = src.child(s.element);
    if (a && xml::Raw(a) != xml::Raw(dst.child(s.element))) differ << QLatin1String(s.words);
  }
  if (differ.isEmpty()) return {};
  return QStringLiteral("The inserted file's settings for %1 were not carried: this document's apply.")
      .arg(differ.join(QStringLiteral(", ")));
}

// Names the fonts of the source's font table that have embedded data, in table order.
QStringList EmbeddedFonts(MergeState& st) {
  QStringList fonts;
  for (const QString& part : Related(st.src, st.srcMain, rel::Type("fontTable")))
    for (pugi::xml_node f : sourcecache::Root(st.src, part, st.sharedParts).children("w:font"))
      for (pugi::xml_node c : f.children())
        if (std::strncmp(c.name(), "w:embed", 7) == 0) {
          fonts << QString::fromUtf8(f.attribute("w:name").value());
          break;
        }
  return fonts;
}

int CustomXmlItems(MergeState& st) {
  int n = 0;
  // An item whose root is b:Sources is the bibliography, which is carried, so it is not counted as
  // left out.
  for (const QString& part : Related(st.src, st.srcMain, rel::Type("customXml")))
    if (!Is(st.src.Dom(part).document_element(), "b:Sources")) ++n;
  return n;
}

}  // namespace

// Reads both packages and changes neither. The result is empty when nothing needs telling.
QStringList Notes(MergeState& st, const definitions::Roots& roots, bool commentsCarried) {
  QStringList notes;
  const QStringList srcTheme = Related(st.src, st.srcMain, rel::Type("theme"));
  if (!srcTheme.isEmpty()) {
    // The target's first theme only: its relationships grow with every
    // merge (pictures), and collecting all of them each time would not.
    const QString dstTheme = st.dst.RelatedPart(st.dstMain, rel::Type("theme"));
    // A target without a theme counts as different, since the source's theme is lost there too.
    // The comparison is by bytes, so the same theme stored with other formatting is still
    // reported.
    if (dstTheme.isEmpty() || !st.dst.HasPart(dstTheme) || !Package::SameBytes(st.src, srcTheme.first(), st.dst, dstTheme))
      notes << QStringLiteral("The inserted file's theme (its theme fonts and colours) was not carried: this "
                              "document's theme applies.");
  }
  // A source without document defaults adds no note, even when the target has some.
  if (const pugi::xml_node d = roots.srcStyles.child("w:docDefaults"); d && xml::Raw(d) != xml::Raw(roots.dstStyles.child("w:docDefaults")))
    notes << QStringLiteral("The inserted file's default font and paragraph settings were not carried: this "
                            "document's defaults apply.");
  if (const QString s = DifferingSettings(st); !s.isEmpty()) notes << s;
  if (const QStringList fonts = EmbeddedFonts(st); !fonts.isEmpty())
    notes << QStringLiteral("The fonts embedded in the inserted file were not carried: %1.").arg(Quoted(fonts));
  // From here on presence in the source is enough; the target is not consulted.
  if (!Related(st.src, st.srcMain, QLatin1String(rel::vbaProject)).isEmpty())
    notes << QStringLiteral("The inserted file's macros were not carried.");
  if (!Related(st.src, st.srcMain, rel::Type("glossaryDocument")).isEmpty())
    notes << QStringLiteral("The inserted file's building blocks (its glossary) were not carried.");
  if (const int n = CustomXmlItems(st); n > 0)
    notes << QStringLiteral("%1 custom XML item(s) of the inserted file were not carried (only a bibliography is).").arg(n);
  // Without carried comments there are no durable ids or dates to lose, so the parts are not even
  // looked up. Either of the two parts is enough for the one note.
  if (commentsCarried) {
    const QString ms = QStringLiteral("http://schemas.microsoft.com/office/");
    if (!Related(st.src, st.srcMain, ms + QStringLiteral("2016/09/relationships/commentsIds")).isEmpty() ||
        !Related(st.src, st.srcMain, ms + QStringLiteral("2018/08/relationships/commentsExtensible")).isEmpty())
      notes << QStringLiteral("The durable ids and dates of the inserted comments were not carried; their text, "
                              "authors and replies were.");
  }
  return notes;
}

bool EvenAndOddHeaders(Package& pkg, const QString& mainPart) {
  return props::IsOn(SettingsRoot(pkg, mainPart).child("w:evenAndOddHeaders"));
}

// Headers and footers are handled separately, so a section may gain an even reference for one and
// not for the other. A second run changes nothing, because it finds the even references of the
// first.
void EvenLikeDefault(pugi::xml_node subtree) {
  ForEachElement(subtree, [](pugi::xml_node sect) {
    if (!Is(sect, "w:sectPr")) return;
    for (const char* name : {"w:headerReference", "w:footerReference"}) {
      pugi::xml_node def, even;
      for (pugi::xml_node r = sect.child(name); r; r = r.next_sibling(name)) {
        const char* type = r.attribute("w:type").value();
        // A reference without a type counts as a default one. References of other types, such as
        // "first", are passed over.
        if (!*type || std::strcmp(type, "default") == 0) def = r;
        else if (std::strcmp(type, "even") == 0) even = r;
      }
      // Without a default there is nothing to copy, and an existing even reference keeps its own
      // header or footer.
      if (!def || even) continue;
      // The copy keeps the relationship id, so both references lead to the same part and no new
      // part or relationship is needed: a default with rId7 gains an even reference with rId7.
      pugi::xml_node copy = sect.insert_copy_after(def, def);
      // The attribute is missing when the default was implied, and setting a value on a missing
      // attribute would do nothing, leaving two default references.
      if (!copy.attribute("w:type")) copy.append_attribute("w:type");
      copy.attribute("w:type").set_value("even");
    }
  });
}

}  // namespace word::ooxml::leftout
