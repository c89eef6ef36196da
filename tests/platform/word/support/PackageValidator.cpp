/*
 * Checks a saved Word package for internal consistency and returns errors and warnings. Run loads
 * the entries into memory, then builds tables of content types, parsed XML and relationships; each
 * step reads what earlier ones stored, so their order matters. Next, each parsed part is walked
 * for undeclared prefixes, unknown relationship ids and element order. Last, the main document
 * with its headers, footers, notes and comments is checked as a group for broken references and
 * duplicate ids. An unreadable archive or entry ends the run early, while other findings
 * accumulate.
 */
#include "PackageValidator.h"

#include "SchemaOrder.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <pugixml.hpp>
#include <zip.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace wordtest {

namespace {

// These are compared with namespace URIs, not prefixes, so an attribute is recognised whatever
// prefix a part binds. kRelBase ends in a slash and is completed with a relationship type such as
// header.
const char* kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* kOfficeNs = "urn:schemas-microsoft-com:office:office";
const char* kMcNs = "http://schemas.openxmlformats.org/markup-compatibility/2006";
const QString kRelBase = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/");

// Part names are compared without regard to case, so the keys of the tables go through here.
QString Lower(const QString& s) { return s.toLower(); }

// Keeps the slash: /word/document.xml gives /word/, and the package root / gives /.
QString Folder(const QString& part) { return part.left(part.lastIndexOf(QLatin1Char('/')) + 1); }

// Turns a relationship target into an absolute part name. From /word/document.xml,
// media/image1.png gives /word/media/image1.png and ../customXml/item1.xml gives
// /customXml/item1.xml; a target with a leading slash ignores the source. A path that climbs above
// the root gives an empty string, which matches no part and is then reported as missing.
QString ResolveTarget(const QString& source, const QString& target) {
  QString t = QUrl::fromPercentEncoding(target.toUtf8());
  if (int hash = t.indexOf(QLatin1Char('#')); hash >= 0) t.truncate(hash);
  const QString full = t.startsWith(QLatin1Char('/')) ? t : Folder(source) + t;
  QStringList out;
  for (const QString& s : full.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (s == QLatin1String(".")) continue;
    if (s == QLatin1String("..")) {
      if (out.isEmpty()) return {};
      out.removeLast();
    } else {
      out << s;
    }
  }
  return QLatin1Char('/') + out.join(QLatin1Char('/'));
}

struct Rel {
  QString id, type, targetPart;
  bool external = false;
};

// Meant for one package: the report and the tables only grow, so a second Run would mix two files.
class Validator {
public:
  ValidationReport report;

  void Run(const QString& path) {
    int err = 0;
    zip_t* za = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &err);
    if (!za) {
      Error(QStringLiteral("the zip archive cannot be read (libzip error %1)").arg(err));
      return;
    }
    // The archive is only read, so it is discarded, not closed with a write-back. The checks work
    // on the bytes copied by ReadEntries.
    std::unique_ptr<zip_t, decltype(&zip_discard)> guard(za, zip_discard);
    ReadEntries(za);
    // Stops here because the later steps would blame parts for content that merely failed to load.
    if (!report.errors.isEmpty()) return;
    CheckContentTypes();
    ParseXmlParts();
    CheckRelationships();
    // FDocs is a QMap, so the parts are walked in the order of their names.
    for (auto it = FDocs.begin(); it != FDocs.end(); ++it) CheckPart(it.key(), *it.value());
    CheckStories();
  }

private:
  void Error(const QString& s) { report.errors << s; }
  void Warning(const QString& s) { report.warnings << s; }

  void ReadEntries(zip_t* za) {
    const zip_int64_t n = zip_get_num_entries(za, 0);
    QSet<QString> seen;
    for (zip_int64_t i = 0; i < n; ++i) {
      const QString name = QString::fromUtf8(zip_get_name(za, zip_uint64_t(i), 0));
      if (name.endsWith(QLatin1Char('/'))) continue;
      const QString part = QLatin1Char('/') + name;
      // Two entries that differ in case alone count as duplicates, since they would share one key.
      if (seen.contains(Lower(part))) Error(QStringLiteral("the entry %1 occurs twice").arg(name));
      seen.insert(Lower(part));
      zip_stat_t st;
      zip_stat_index(za, zip_uint64_t(i), 0, &st);
      QByteArray bytes(qsizetype(st.size), 0);
      zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
      if (!f || zip_fread(f, bytes.data(), st.size) != zip_int64_t(st.size)) {
        Error(QStringLiteral("the entry %1 cannot be read").arg(name));
      }
      if (f && zip_fclose(f) != 0) Error(QStringLiteral("the entry %1 is corrupt").arg(name));
      FParts.insert(Lower(part), part);
      FBytes.insert(Lower(part), bytes);
    }
  }

  // Fills the tables that TypeOf reads. If the list itself cannot be parsed it returns at once;
  // otherwise each part would be reported as having no type as well.
  void CheckContentTypes() {
    const QByteArray ct = FBytes.value(QStringLiteral("/[content_types].xml"));
    pugi::xml_document doc;
    if (ct.isEmpty() || !doc.load_buffer(ct.constData(), size_t(ct.size()))) {
      Error(QStringLiteral("[Content_Types].xml is missing or malformed"));
      return;
    }
    for (pugi::xml_node d : doc.document_element().children("Default"))
      FDefaults.insert(Lower(QString::fromUtf8(d.attribute("Extension").value())), QString::fromUtf8(d.attribute("ContentType").value()));
    for (pugi::xml_node o : doc.document_element().children("Override")) {
      const QString part = QString::fromUtf8(o.attribute("PartName").value());
      FOverrides.insert(Lower(part), QString::fromUtf8(o.attribute("ContentType").value()));
      if (!FParts.contains(Lower(part))) Error(QStringLiteral("the Override for %1 names no part").arg(part));
    }
    for (const QString& key : FParts.keys()) {
      if (key == QLatin1String("/[content_types].xml")) continue;
      if (TypeOf(key).isEmpty()) Error(QStringLiteral("the part %1 has no content type").arg(FParts.value(key)));
    }
  }

  // Expects a lower-case key. An Override wins over the Default for the extension. The dot has to
  // come after the last slash: /_rels/.rels has the extension rels, whereas /a.b/c has none and
  // yields an empty type.
  QString TypeOf(const QString& key) const {
    if (FOverrides.contains(key)) return FOverrides.value(key);
    const int dot = key.lastIndexOf(QLatin1Char('.'));
    return dot > key.lastIndexOf(QLatin1Char('/')) ? FDefaults.value(key.mid(dot + 1)) : QString();
  }

  // A part counts as XML by its name or by its content type, so XML under another extension is
  // parsed too. A malformed part is left out of FDocs and the later checks pass over it; one with
  // a DOCTYPE is reported but kept.
  void ParseXmlParts() {
    for (const QString& key : FParts.keys()) {
      const QString type = TypeOf(key);
      const bool isXml = key.endsWith(QLatin1String(".xml")) || key.endsWith(QLatin1String(".rels")) ||
                         type.endsWith(QLatin1String("+xml")) || type.endsWith(QLatin1String("/xml"));
      if (!isXml) continue;
      // Held by shared_ptr because xml_document cannot be copied, while Qt's containers need
      // copyable values.
      auto doc = std::make_shared<pugi::xml_document>();
      const QByteArray& bytes = FBytes[key];
      // Without parse_doctype pugixml leaves the DOCTYPE out of the tree and the test below would
      // find nothing.
      const auto res = doc->load_buffer(bytes.constData(), size_t(bytes.size()),
                                        pugi::parse_default | pugi::parse_doctype | pugi::parse_ws_pcdata_single);
      if (!res) {
        Error(QStringLiteral("%1 is not well-formed XML: %2").arg(FParts[key], QString::fromUtf8(res.description())));
        continue;
      }
      bool doctype = false;
      for (pugi::xml_node n = doc->first_child(); n; n = n.next_sibling())
        doctype |= n.type() == pugi::node_doctype;
      if (doctype) Error(QStringLiteral("%1 has a DOCTYPE").arg(FParts[key]));
      FDocs.insert(key, doc);
    }
  }

  void CheckRelationships() {
    // The first character must be a letter or an underscore: rId1 passes, 1a does not.
    static const QRegularExpression idPattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.\\-]*$"));
    for (const QString& key : FParts.keys()) {
      if (!key.endsWith(QLatin1String(".rels")) || !FDocs.contains(key)) continue;
      const QString relsPart = FParts[key];
      QString source;
      if (key == QLatin1String("/_rels/.rels")) {
        source = QStringLiteral("/");
      } else {
        const int slash = relsPart.lastIndexOf(QLatin1Char('/'));
        // For /word/_rels/document.xml.rels the last slash is at 11, so left(6) gives /word/. The
        // file name without .rels is document.xml, and the source becomes /word/document.xml.
        const QString folder = relsPart.left(slash - 5);  // drop "_rels"
        source = folder + relsPart.mid(slash + 1).chopped(5);
      }
      QSet<QString> ids;
      for (pugi::xml_node r : FDocs[key]->document_element().children("Relationship")) {
        Rel rel;
        rel.id = QString::fromUtf8(r.attribute("Id").value());
        rel.type = QString::fromUtf8(r.attribute("Type").value());
        rel.external = std::strcmp(r.attribute("TargetMode").value(), "External") == 0;
        if (!idPattern.match(rel.id).hasMatch()) Error(QStringLiteral("%1: invalid Id \"%2\"").arg(relsPart, rel.id));
        if (ids.contains(rel.id)) Error(QStringLiteral("%1: the Id %2 occurs twice").arg(relsPart, rel.id));
        ids.insert(rel.id);
        if (!rel.external) {
          rel.targetPart = ResolveTarget(source, QString::fromUtf8(r.attribute("Target").value()));
          if (!FParts.contains(Lower(rel.targetPart)))
            Error(QStringLiteral("%1: %2 targets the missing part %3").arg(relsPart, rel.id, rel.targetPart));
        }
        // External relationships are stored too, since a hyperlink in the source part names them
        // by Id.
        FRels[Lower(source)].push_back(rel);
      }
    }
  }

  using Scope = std::map<std::string, std::string>;

  // A part without relationships has an empty relIds, so any non-empty relationship attribute in
  // it is an error. The xml prefix is bound by the XML standard and needs no declaration.
  void CheckPart(const QString& key, pugi::xml_document& doc) {
    const QString part = FParts[key];
    QSet<QString> relIds;
    for (const Rel& r : FRels.value(key)) relIds.insert(r.id);
    Walk(part, doc.document_element(), Scope{{"xml", "http://www.w3.org/XML/1998/namespace"}}, relIds);
  }

  // scope is taken by value: a declaration holds for the element and its descendants, but not for
  // its siblings. Declarations are collected before any name is checked, because within a tag they
  // may follow their use.
  void Walk(const QString& part, const pugi::xml_node& node, Scope scope, const QSet<QString>& relIds) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
      const char* n = a.name();
      if (std::strncmp(n, "xmlns:", 6) == 0) scope[n + 6] = a.value();
      else if (std::strcmp(n, "xmlns") == 0) scope[""] = a.value();
    }
    auto prefixOf = [](const char* q) {
      const char* c = std::strchr(q, ':');
      return c ? std::string(q, c) : std::string();
    };
    const std::string ep = prefixOf(node.name());
    if (!ep.empty() && !scope.count(ep))
      Error(QStringLiteral("%1: the prefix %2 of <%3> is not declared").arg(part, QString::fromStdString(ep), QString::fromUtf8(node.name())));
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
      const std::string p = prefixOf(a.name());
      if (p.empty() || p == "xmlns") continue;
      auto it = scope.find(p);
      if (it == scope.end()) {
        Error(QStringLiteral("%1: the prefix %2 of the attribute %3 is not declared").arg(part, QString::fromStdString(p), QString::fromUtf8(a.name())));
        continue;
      }
      // An attribute in the relationship namespace must name an Id of this part, and so must relid
      // in the Office namespace. An empty value is let through.
      const bool relAttr = it->second == kRelNs || (it->second == kOfficeNs && std::strcmp(std::strchr(a.name(), ':') + 1, "relid") == 0);
      if (relAttr && *a.value() && !relIds.contains(QString::fromUtf8(a.value())))
        Error(QStringLiteral("%1: %2=\"%3\" names no relationship").arg(part, QString::fromUtf8(a.name()), QString::fromUtf8(a.value())));
      // mc:Ignorable lists prefixes, not URIs, and each has to be in scope at this element.
      if (it->second == kMcNs && std::strcmp(std::strchr(a.name(), ':') + 1, "Ignorable") == 0) {
        for (const QString& ig : QString::fromUtf8(a.value()).split(QLatin1Char(' '), Qt::SkipEmptyParts))
          if (!scope.count(ig.toStdString()))
            Error(QStringLiteral("%1: the ignorable prefix %2 is not declared").arg(part, ig));
      }
    }
    const char* name = node.name();
    std::string offender;
    using word::ooxml::SchemaOrder;
    // Elements other than these four get no order check. A wrong order is a warning, not an error.
    const SchemaOrder* order = std::strcmp(name, "w:pPr") == 0      ? &SchemaOrder::PPr()
                               : std::strcmp(name, "w:rPr") == 0    ? &SchemaOrder::RPr()
                               : std::strcmp(name, "w:sectPr") == 0 ? &SchemaOrder::SectPr()
                               : std::strcmp(name, "w:settings") == 0 ? &SchemaOrder::Settings()
                                                                      : nullptr;
    if (order && !order->IsOrdered(node, &offender))
      Warning(QStringLiteral("%1: <%2> has <%3> out of schema order").arg(part, QString::fromUtf8(name), QString::fromStdString(offender)));
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
      if (c.type() == pugi::node_element) Walk(part, c, scope, relIds);
  }

  // ---- Word-level checks over the main document and its stories
  QString Related(const QString& source, const QString& type) const {
    // The first internal match counts. The name comes back in lower case, ready as a key for
    // FDocs, and is empty when there is none.
    for (const Rel& r : FRels.value(Lower(source)))
      if (r.type == type && !r.external) return Lower(r.targetPart);
    return {};
  }

  QStringList RelatedAll(const QString& source, const QString& type) const {
    QStringList out;
    for (const Rel& r : FRels.value(Lower(source)))
      if (r.type == type && !r.external) out << Lower(r.targetPart);
    return out;
  }

  template <class F>
  static void ForEach(const pugi::xml_node& root, const char* name, F&& f) {
    // The double slash searches the whole document, whichever node is passed. pugixml compares
    // names literally, prefix included, so the check relies on the usual prefixes such as w.
    for (pugi::xpath_node x : root.select_nodes((std::string("//") + name).c_str())) f(x.node());
  }

  // Follows relationships from the package root to the main part and from there to the parts that
  // belong to it. Notes and comments are stories themselves, because they can hold bookmarks,
  // styled text and numbered paragraphs.
  void CheckStories() {
    const QString main = Related(QStringLiteral("/"), kRelBase + QStringLiteral("officeDocument"));
    if (main.isEmpty() || !FDocs.contains(main)) {
      Error(QStringLiteral("no main document part"));
      return;
    }
    QStringList stories{main};
    stories += RelatedAll(main, kRelBase + QStringLiteral("header"));
    stories += RelatedAll(main, kRelBase + QStringLiteral("footer"));
    const QString footnotes = Related(main, kRelBase + QStringLiteral("footnotes"));
    const QString endnotes = Related(main, kRelBase + QStringLiteral("endnotes"));
    const QString comments = Related(main, kRelBase + QStringLiteral("comments"));
    for (const QString& p : {footnotes, endnotes, comments})
      if (!p.isEmpty()) stories << p;

    CheckNotes(stories, footnotes, "w:footnote", "w:footnoteReference");
    CheckNotes(stories, endnotes, "w:endnote", "w:endnoteReference");
    CheckComments(stories, comments);
    CheckUniqueIds(stories);
    CheckBookmarks(stories);
    CheckNumbering(stories, Related(main, kRelBase + QStringLiteral("numbering")),
                   Related(main, kRelBase + QStringLiteral("styles")));
    CheckStyles(stories, Related(main, kRelBase + QStringLiteral("styles")));
  }

  // Separator notes go into defined but not into normal, so nothing has to refer to them. With
  // separators -1 and 0 and an ordinary note 1, a reference to 1 passes, a reference to 2 is an
  // error, and note 1 without any reference is a warning. If the notes part is missing, each
  // reference is an error.
  void CheckNotes(const QStringList& stories, const QString& notesPart, const char* noteName, const char* refName) {
    QSet<QString> defined, normal, referenced;
    if (FDocs.contains(notesPart)) {
      for (pugi::xml_node n : FDocs[notesPart]->document_element().children(noteName)) {
        const QString id = QString::fromUtf8(n.attribute("w:id").value());
        if (defined.contains(id)) Error(QStringLiteral("%1: the %2 id %3 occurs twice").arg(notesPart, QString::fromUtf8(noteName), id));
        defined.insert(id);
        const char* type = n.attribute("w:type").value();
        if (!*type || std::strcmp(type, "normal") == 0) normal.insert(id);
      }
    }
    for (const QString& s : stories) {
      if (!FDocs.contains(s)) continue;
      ForEach(FDocs[s]->document_element(), refName, [&](const pugi::xml_node& n) {
        const QString id = QString::fromUtf8(n.attribute("w:id").value());
        referenced.insert(id);
        if (!defined.contains(id)) Error(QStringLiteral("%1: <%2 w:id=\"%3\"> refers to no note").arg(s, QString::fromUtf8(refName), id));
      });
    }
    for (const QString& id : normal)
      if (!referenced.contains(id)) Warning(QStringLiteral("%1: the note %2 is not referenced").arg(notesPart, id));
  }

  // The reference mark and both ends of a range carry the comment's id, so all three are looked
  // up. A comment that nothing refers to is not reported.
  void CheckComments(const QStringList& stories, const QString& commentsPart) {
    QSet<QString> defined;
    if (FDocs.contains(commentsPart)) {
      for (pugi::xml_node n : FDocs[commentsPart]->document_element().children("w:comment")) {
        const QString id = QString::fromUtf8(n.attribute("w:id").value());
        if (defined.contains(id)) Error(QStringLiteral("%1: the comment id %2 occurs twice").arg(commentsPart, id));
        defined.insert(id);
      }
    }
    for (const QString& s : stories) {
      if (!FDocs.contains(s)) continue;
      for (const char* name : {"w:commentReference", "w:commentRangeStart", "w:commentRangeEnd"})
        ForEach(FDocs[s]->document_element(), name, [&](const pugi::xml_node& n) {
          const QString id = QString::fromUtf8(n.attribute("w:id").value());
          if (!defined.contains(id)) Error(QStringLiteral("%1: <%2 w:id=\"%3\"> refers to no comment").arg(s, QString::fromUtf8(name), id));
        });
    }
  }

  // The sets are kept across stories, so a picture in a header with the docPr id of one in the
  // body is a duplicate. The XPath condition skips paragraphs without a paraId, which would
  // otherwise clash as empty strings.
  void CheckUniqueIds(const QStringList& stories) {
    QSet<QString> docPr, paraIds;
    for (const QString& s : stories) {
      if (!FDocs.contains(s)) continue;
      ForEach(FDocs[s]->document_element(), "wp:docPr", [&](const pugi::xml_node& n) {
        const QString id = QString::fromUtf8(n.attribute("id").value());
        if (docPr.contains(id)) Error(QStringLiteral("%1: wp:docPr id %2 occurs twice").arg(s, id));
        docPr.insert(id);
      });
      ForEach(FDocs[s]->document_element(), "w:p[@w14:paraId]", [&](const pugi::xml_node& n) {
        const QString id = QString::fromUtf8(n.attribute("w14:paraId").value());
        if (paraIds.contains(id)) Error(QStringLiteral("%1: w14:paraId %2 occurs twice").arg(s, id));
        paraIds.insert(id);
      });
    }
  }

  // Ids are matched within one story, names across all of them. A start in the body whose end lies
  // in a header gives two errors, one for each story. A repeated name is only a warning.
  void CheckBookmarks(const QStringList& stories) {
    QMap<QString, int> names;
    for (const QString& s : stories) {
      if (!FDocs.contains(s)) continue;
      QSet<QString> starts, ends;
      ForEach(FDocs[s]->document_element(), "w:bookmarkStart", [&](const pugi::xml_node& n) {
        const QString id = QString::fromUtf8(n.attribute("w:id").value());
        if (starts.contains(id)) Error(QStringLiteral("%1: the bookmark id %2 occurs twice").arg(s, id));
        starts.insert(id);
        names[QString::fromUtf8(n.attribute("w:name").value())]++;
      });
      ForEach(FDocs[s]->document_element(), "w:bookmarkEnd", [&](const pugi::xml_node& n) {
        ends.insert(QString::fromUtf8(n.attribute("w:id").value()));
      });
      for (const QString& id : starts)
        if (!ends.contains(id)) Error(QStringLiteral("%1: the bookmark %2 has no end").arg(s, id));
      for (const QString& id : ends)
        if (!starts.contains(id)) Error(QStringLiteral("%1: the bookmark end %2 has no start").arg(s, id));
    }
    for (auto it = names.begin(); it != names.end(); ++it)
      if (it.value() > 1) Warning(QStringLiteral("the bookmark name %1 occurs %2 times").arg(it.key()).arg(it.value()));
  }

  // stories is a copy, so the styles part can be added to it: a style can carry a numId too, as a
  // list style does.
  void CheckNumbering(QStringList stories, const QString& numbering, const QString& styles) {
    QSet<QString> nums, abstracts;
    if (FDocs.contains(numbering)) {
      const pugi::xml_node root = FDocs[numbering]->document_element();
      for (pugi::xml_node a : root.children("w:abstractNum")) {
        const QString id = QString::fromUtf8(a.attribute("w:abstractNumId").value());
        if (abstracts.contains(id)) Error(QStringLiteral("%1: abstractNumId %2 occurs twice").arg(numbering, id));
        abstracts.insert(id);
      }
      for (pugi::xml_node n : root.children("w:num")) {
        const QString id = QString::fromUtf8(n.attribute("w:numId").value());
        if (nums.contains(id)) Error(QStringLiteral("%1: numId %2 occurs twice").arg(numbering, id));
        nums.insert(id);
        const QString abs = QString::fromUtf8(n.child("w:abstractNumId").attribute("w:val").value());
        if (!abstracts.contains(abs)) Error(QStringLiteral("%1: num %2 uses the missing abstractNum %3").arg(numbering, id, abs));
      }
    }
    if (!styles.isEmpty()) stories << styles;
    for (const QString& s : stories) {
      if (!FDocs.contains(s)) continue;
      ForEach(FDocs[s]->document_element(), "w:numPr/w:numId", [&](const pugi::xml_node& n) {
        const QString id = QString::fromUtf8(n.attribute("w:val").value());
        // numId 0 means no numbering and needs no definition. Without a numbering part any other
        // value is an error.
        if (id != QLatin1String("0") && !nums.contains(id)) Error(QStringLiteral("%1: numId %2 is not defined").arg(s, id));
      });
    }
  }

  // Without a parsed styles part nothing is reported. Uses in the stories are checked; links
  // between styles, such as basedOn, are not.
  void CheckStyles(const QStringList& stories, const QString& styles) {
    if (!FDocs.contains(styles)) return;
    QSet<QString> ids;
    for (pugi::xml_node st : FDocs[styles]->document_element().children("w:style")) {
      const QString id = QString::fromUtf8(st.attribute("w:styleId").value());
      if (ids.contains(id)) Error(QStringLiteral("%1: the style id %2 occurs twice").arg(styles, id));
      ids.insert(id);
    }
    for (const QString& s : stories) {
      if (!FDocs.contains(s)) continue;
      for (const char* name : {"w:pStyle", "w:rStyle", "w:tblStyle"})
        ForEach(FDocs[s]->document_element(), name, [&](const pugi::xml_node& n) {
          const QString id = QString::fromUtf8(n.attribute("w:val").value());
          if (!ids.contains(id)) Warning(QStringLiteral("%1: <%2> refers to the undefined style %3").arg(s, QString::fromUtf8(name), id));
        });
    }
  }

  // Keys are lower-case part names with a leading slash; the value keeps the original spelling for
  // messages.
  QHash<QString, QString> FParts;  // key -> part name
  QHash<QString, QByteArray> FBytes;
  QHash<QString, QString> FDefaults, FOverrides;
  // Holds only parts that parsed, which is why the checks ask contains before they use an entry.
  QMap<QString, std::shared_ptr<pugi::xml_document>> FDocs;
  QHash<QString, QVector<Rel>> FRels;  // by source key
};

}  // namespace

// Errors come first; the result is empty when there are neither errors nor warnings.
QString ValidationReport::ToString() const {
  QStringList lines;
  for (const QString& e : errors) lines << QStringLiteral("error: ") + e;
  for (const QString& w : warnings) lines << QStringLiteral("warning: ") + w;
  return lines.join(QLatin1Char('\n'));
}

ValidationReport ValidatePackage(const QString& path) {
  Validator v;
  v.Run(path);
  return v.report;
}

// Compares whole message texts, so the same warning in another part counts as new, while a second
// copy of an old one does not. Errors are not compared.
QStringList NewWarnings(const ValidationReport& before, const ValidationReport& after) {
  QStringList out;
  for (const QString& w : after.warnings)
    if (!before.warnings.contains(w)) out << w;
  return out;
}

}  // namespace wordtest
