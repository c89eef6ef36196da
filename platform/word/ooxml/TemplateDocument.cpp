/*
 * Turns a loaded template into a new document by editing its package in place. The body, the notes
 * and the comments are emptied through each part's DOM, and the part is then marked dirty. The
 * format and the main part's content type are set last, from the same two flags, so that they
 * agree.
 */
#include "TemplateDocument.h"

#include "BlankDocument.h"
#include "DocProps.h"
#include "Package.h"
#include "XmlNames.h"

namespace word::ooxml {

LoadedFile FromTemplate(LoadedFile file, bool newTemplate, const QString& version, const QDateTime& now) {
  Package& pkg = *file.pkg;
  EmptyBody(pkg.Dom(file.mainPart).document_element().child("w:body"));
  pkg.MarkDirty(file.mainPart);
  for (const char* type : {"footnotes", "endnotes"}) {
    const QString part = pkg.RelatedPart(file.mainPart, rel::Type(type));
    if (part.isEmpty() || !pkg.HasPart(part)) continue;
    pugi::xml_node root = pkg.Dom(part).document_element();
    for (pugi::xml_node n = root.first_child(); n;) {
      // Taken before the removal, after which n no longer leads to its sibling.
      const pugi::xml_node next = n.next_sibling();
      const QString kind = QString::fromUtf8(n.attribute("w:type").value());
      // Notes of another type, such as the separators, stay; a missing type counts as a normal
      // note.
      if (kind.isEmpty() || kind == QLatin1String("normal")) root.remove_child(n);
      n = next;
    }
    pkg.MarkDirty(part);
  }
  const QString ms = QStringLiteral("http://schemas.microsoft.com/office/");
  for (const QString& type : {rel::Type("comments"), ms + QStringLiteral("2011/relationships/commentsExtended"),
                              ms + QStringLiteral("2016/09/relationships/commentsIds"),
                              ms + QStringLiteral("2018/08/relationships/commentsExtensible")}) {
    const QString part = pkg.RelatedPart(file.mainPart, type);
    if (part.isEmpty() || !pkg.HasPart(part)) continue;
    pugi::xml_node root = pkg.Dom(part).document_element();
    while (root.first_child()) root.remove_child(root.first_child());
    pkg.MarkDirty(part);
  }
  docprops::Reset(pkg, version, now);
  // Read before the format is overwritten. It matters only with newTemplate: a .dotm then stays a
  // .dotm, and otherwise becomes a .docx.
  const bool macro = file.format == wd::wdFormatXMLDocumentMacroEnabled || file.format == wd::wdFormatXMLTemplateMacroEnabled;
  file.format = newTemplate ? (macro ? wd::wdFormatXMLTemplateMacroEnabled : wd::wdFormatXMLTemplate)
                            : wd::wdFormatXMLDocument;
  pkg.Types().SetOverride(file.mainPart, blank::MainContentType(newTemplate && macro, newTemplate));
  return file;
}


}  // namespace word::ooxml
