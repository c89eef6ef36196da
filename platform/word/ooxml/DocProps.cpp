/*
 * Maintains the package's two property parts, the core one with dates and revision and the
 * extended one with application name, version and text counts. Both are found through the
 * package's root relationships rather than by a fixed path. TouchCore and TouchApp update what is
 * there and create a part if it is absent, while Reset replaces both with fresh content. Edits go
 * into the part's DOM and take MarkDirty to count as changes.
 */
#include "DocProps.h"

#include "Package.h"
#include "Xml.h"
#include "XmlNames.h"

namespace word::ooxml::docprops {

namespace {

// Returns "" also when the relationship exists but its part does not, so callers have one case for
// absence.
QString CorePart(Package& pkg) {
  const QString p = pkg.RelatedPart(QStringLiteral("/"), QLatin1String(rel::coreProperties));
  return p.isEmpty() || !pkg.HasPart(p) ? QString() : p;
}

QString AppPart(Package& pkg) {
  const QString p = pkg.RelatedPart(QStringLiteral("/"), rel::Type("extended-properties"));
  return p.isEmpty() || !pkg.HasPart(p) ? QString() : p;
}

void Attach(Package& pkg, const QString& part, const QString& type, const QString& relType, const QByteArray& bytes) {
  pkg.PutPart(part, type, bytes);
  Relationships& rels = pkg.Rels(QStringLiteral("/"));
  // An existing relationship of this type is kept, so replacing a part's content does not add a
  // second one.
  if (!rels.FirstOfType(relType)) rels.AddInternal(relType, part);
}

pugi::xml_node EnsureChild(pugi::xml_node parent, const char* name) {
  pugi::xml_node c = parent.child(name);
  return c ? c : parent.append_child(name);
}

}  // namespace

// The Z in the pattern is plain text, so the conversion to UTC is what makes it true: 14:05 at
// UTC+2 is written as 12:05:00Z.
QString W3cdtf(const QDateTime& utc) { return utc.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")); }

// Pads the part after the first dot with zeros to at least four digits: "16.0" splits into "16"
// and "0" and gives "16.0000", and "12" gives "12.0000".
QString AppVersion(const QString& version) {
  const int dot = version.indexOf(QLatin1Char('.'));
  const QString major = dot < 0 ? version : version.left(dot);
  QString minor = dot < 0 ? QString() : version.mid(dot + 1);
  while (minor.size() < 4) minor += QLatin1Char('0');
  return major + QLatin1Char('.') + minor;
}

// Created and modified share the sixth argument, so a new document shows the same time for both.
QByteArray NewCore(const QDateTime& now) {
  const QString t = W3cdtf(now);
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                        "<cp:coreProperties xmlns:cp=\"%1\" xmlns:dc=\"%2\" xmlns:dcterms=\"%3\" "
                        "xmlns:dcmitype=\"%4\" xmlns:xsi=\"%5\"><dc:title></dc:title><dc:creator></dc:creator>"
                        "<cp:revision>1</cp:revision>"
                        "<dcterms:created xsi:type=\"dcterms:W3CDTF\">%6</dcterms:created>"
                        "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">%6</dcterms:modified>"
                        "</cp:coreProperties>")
      .arg(QLatin1String(ns::cp), QLatin1String(ns::dc), QLatin1String(ns::dcterms), QLatin1String(ns::dcmitype),
           QLatin1String(ns::xsi), t)
      .toUtf8();
}

// The counts are starting values; TouchApp overwrites them when it is given statistics.
QByteArray NewApp(const QString& version) {
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                        "<Properties xmlns=\"%1\" xmlns:vt=\"%2\"><TotalTime>0</TotalTime><Pages>1</Pages>"
                        "<Words>0</Words><Characters>0</Characters><Application>%3</Application>"
                        "<DocSecurity>0</DocSecurity><Lines>1</Lines><Paragraphs>0</Paragraphs>"
                        "<ScaleCrop>false</ScaleCrop><LinksUpToDate>false</LinksUpToDate>"
                        "<CharactersWithSpaces>0</CharactersWithSpaces><SharedDoc>false</SharedDoc>"
                        "<HyperlinksChanged>false</HyperlinksChanged><AppVersion>%4</AppVersion></Properties>")
      .arg(QLatin1String(ns::extendedProps), QLatin1String(ns::docPropsVTypes), QLatin1String(kApplicationName),
           AppVersion(version))
      .toUtf8();
}

void TouchCore(Package& pkg, const QDateTime& now) {
  const QString part = CorePart(pkg);
  if (part.isEmpty()) {
    Attach(pkg, QLatin1String(kCorePart), QLatin1String(ct::core), QLatin1String(rel::coreProperties), NewCore(now));
    // The new part already has this time and revision 1, so raising the revision as well would
    // count the first save twice.
    return;
  }
  pugi::xml_document& doc = pkg.Dom(part);
  pugi::xml_node root = doc.document_element();
  pugi::xml_node modified = EnsureChild(root, "dcterms:modified");
  if (!modified.attribute("xsi:type")) {
    modified.append_attribute("xsi:type") = "dcterms:W3CDTF";
    // The attribute just added uses the xsi prefix, which must be declared for the XML to be
    // namespace-valid.
    if (!root.attribute("xmlns:xsi")) root.append_attribute("xmlns:xsi") = ns::xsi;
  }
  xml::SetText(modified, W3cdtf(now));
  pugi::xml_node revision = root.child("cp:revision");
  // A revision is raised but never added: " 7 " becomes 8, while a missing, negative or
  // non-numeric one stays as it is.
  if (revision) {
    bool ok = false;
    const qlonglong n = xml::Q(revision.text().get()).trimmed().toLongLong(&ok);
    if (ok && n >= 0) xml::SetText(revision, QString::number(n + 1));
  }
  pkg.MarkDirty(part);
}

void TouchApp(Package& pkg, const QString& version, const std::optional<AppStatistics>& stats) {
  QString part = AppPart(pkg);
  if (part.isEmpty()) {
    Attach(pkg, QLatin1String(kAppPart), QLatin1String(ct::app), rel::Type("extended-properties"), NewApp(version));
    // Without statistics a new part is complete; with them the code goes on to fill in its counts.
    if (!stats) return;
    part = QLatin1String(kAppPart);
  }
  pugi::xml_document& doc = pkg.Dom(part);
  pugi::xml_node root = doc.document_element();
  bool changed = false;
  // Writes only a value that differs, so a save that alters nothing here leaves the part unmarked.
  auto set = [&](const char* name, const QString& value) {
    pugi::xml_node n = EnsureChild(root, name);
    if (xml::Q(n.text().get()) == value) return;
    xml::SetText(n, value);
    changed = true;
  };
  set("Application", QLatin1String(kApplicationName));
  set("AppVersion", AppVersion(version));
  // Without statistics the counts already in the part stay, even if the text has changed.
  if (stats) {
    set("Pages", QString::number(stats->pages));
    set("Words", QString::number(stats->words));
    set("Characters", QString::number(stats->characters));
    set("CharactersWithSpaces", QString::number(stats->charactersWithSpaces));
    set("Lines", QString::number(stats->lines));
    set("Paragraphs", QString::number(stats->paragraphs));
  }
  if (changed) pkg.MarkDirty(part);
}

void Reset(Package& pkg, const QString& version, const QDateTime& now) {
  const QString core = CorePart(pkg);
  // The part's present name is reused so that the existing relationship still leads to it; the
  // default name serves only when there is none. The old properties, such as title and creator,
  // are lost.
  Attach(pkg, core.isEmpty() ? QLatin1String(kCorePart) : core, QLatin1String(ct::core),
         QLatin1String(rel::coreProperties), NewCore(now));
  const QString app = AppPart(pkg);
  Attach(pkg, app.isEmpty() ? QLatin1String(kAppPart) : app, QLatin1String(ct::app), rel::Type("extended-properties"),
         NewApp(version));
}

}  // namespace word::ooxml::docprops
