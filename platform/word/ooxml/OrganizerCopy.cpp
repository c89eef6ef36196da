/*
 * Copies one style by running the definition merge with that style as its only content. The source
 * package is an open document's own or one cached by OrganizerSources, and a MergeState ties it to
 * the target's package. Mapping comes first, then the commits write into the target, and last the
 * document takes over the new ids and drops its cached style table.
 */
#include "OrganizerCopy.h"

#include "ApplicationImpl.h"
#include "Definitions.h"
#include "DocumentImpl.h"
#include "Loader.h"
#include "Package.h"
#include "StyleTable.h"
#include "Xml.h"

#include <QFileInfo>

namespace word::ooxml {

Package& OrganizerSources::Get(const QString& path, QString* mainPart) {
  const QFileInfo fi(path);
  Entry& e = FEntries[path];
  // Size and time are stored only after a successful load, so a file that fails to open or is
  // Strict is tried again on the next call.
  if (!e.pkg || e.size != fi.size() || e.modified != fi.lastModified()) {
    bool strict = false;
    LoadedFile file = CheckNative(Package::Open(path), &strict);
    if (strict)
      throw WordError(WordError::NotAvailable, QStringLiteral("Strict Open XML documents are not supported: %1").arg(path));
    e.pkg = std::move(file.pkg);
    e.mainPart = file.mainPart;
    e.size = fi.size();
    e.modified = fi.lastModified();
  }
  *mainPart = e.mainPart;
  return *e.pkg;
}

void OrganizerCopyStyle(ApplicationImpl& app, OrganizerSources& sources, const QString& source,
                        const QString& destination, const QString& name, int object) {
  if (object != wd::wdOrganizerObjectStyles)
    throw WordError(WordError::NotAvailable, QStringLiteral("OrganizerCopy: only styles can be copied."));
  auto dest = app.FindOpen(destination);
  if (!dest)
    throw WordError(WordError::NotAvailable,
                    QStringLiteral("OrganizerCopy: the destination must be an open document (%1).").arg(destination));
  Package* srcPkg = nullptr;
  QString srcMain;
  if (auto open = app.FindOpen(source)) {
    srcPkg = open->S().pkg.get();
    srcMain = open->S().mainPart;
  } else {
    const QFileInfo fi(source);
    if (!fi.isFile()) throw WordError(WordError::FileNotFound, msg::FileNotFound(source));
    // The canonical path is the cache key, so different spellings of one path share an entry. The
    // package stays owned by that entry; srcPkg only borrows it.
    srcPkg = &sources.Get(fi.canonicalFilePath(), &srcMain);
  }
  DocumentImpl::State& ds = dest->S();
  MergeState st(*srcPkg, srcMain, *ds.pkg, ds.mainPart);
  st.fileName = source;
  st.ids = dest->Ids();
  definitions::Roots roots = definitions::Read(st);
  pugi::xml_node style;
  const QString wanted = StyleTable::NameLocal(name);
  // The first match ends the loop. Both names pass through NameLocal and are compared without
  // regard to case.
  for (pugi::xml_node s = roots.srcStyles.child("w:style"); s && !style; s = s.next_sibling("w:style"))
    if (StyleTable::NameLocal(QString::fromUtf8(s.child("w:name").attribute("w:val").value()))
            .compare(wanted, Qt::CaseInsensitive) == 0)
      style = s;
  if (!style) throw WordError(WordError::BadIndex, msg::BadIndex());
  const QString id = QString::fromUtf8(style.attribute("w:styleId").value());
  const partcopy::StoryRemap story = [&](pugi::xml_node root, const QString& from, const QString& to) {
    partcopy::RemapRelationships(st, root, from, to, story);
  };
  definitions::Map(st, roots, {id}, {}, {id}, story);

  definitions::Commit(st, roots);
  partcopy::CommitParts(st);
  partcopy::ApplyNamespaces(st);
  ds.mergeIds = std::make_shared<MergeIds>(st.ids);
  // The cached table was built from the styles before the commit, so it must not outlive it.
  ds.styles.reset();
  ds.saved = false;
}

}  // namespace word::ooxml
