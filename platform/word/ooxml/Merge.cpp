#include "Merge.h"

#include "ApplicationImpl.h"
#include "ContentRemap.h"
#include "Definitions.h"
#include "DocPropsMerge.h"
#include "DocumentImpl.h"
#include "Loader.h"
#include "MergeLeftOut.h"
#include "NotesMerge.h"
#include "NumberingMerge.h"
#include "Package.h"
#include "PartCopy.h"
#include "RangeMarkers.h"
#include "SettingsPart.h"
#include "SectionList.h"
#include "StyleMerge.h"
#include "StyleTable.h"
#include "TextEdit.h"
#include "Xml.h"
#include "XmlNames.h"
#include "clock/Clock.h"

#include <QFileInfo>


namespace word::ooxml::merge {

namespace {

using xml::Is;

struct Container {
  pugi::xml_node node;
  QString srcPart, dstPart;
  pugi::xml_node srcRoot, dstRoot;
};

class Merger {
public:
  Merger(DocumentImpl& doc, Anchor& range, MergeSource& source)
      : FDoc(doc), FRange(range), FSource(source), FState(doc.S()),
        st(*source.pkg, source.mainPart, *doc.S().pkg, doc.S().mainPart) {
    st.fileName = source.fileName;
  }

  InsertReport Run() {
    Plan();
    Prepare();
    Commit();
    return FReport;
  }

private:
  // ------------------------------------------------------------ the point and the rules
  void Plan() {
    if (FState.protection != wd::wdNoProtection)
      throw WordError(WordError::Protected, QStringLiteral("This document is protected against changes."));
    StoryIndex& ix = FDoc.Index();
    const int len = ix.Length();
    FA = std::clamp(FRange.start, 0, len - 1);
    FB = std::clamp(FRange.end, FA, len - 1);
    const auto [kA, offA] = ix.Locate(FA);
    const auto kB = ix.Locate(FB).first;
    auto inTable = [&](int k) { return ix.Entry(k).depth > 0 || ix.Entry(k).kind == MarkKind::RowEnd; };
    if (inTable(kA) || inTable(kB))
      throw WordError(WordError::NotAvailable, QStringLiteral("InsertFile cannot insert into a table cell."));
    auto empty = [&](int k) { return ix.Entry(k).text.isEmpty() && !inTable(k); };
    // Rule A: only empty paragraphs from the section's start to the point,
    // and nothing but the final mark after it.
    bool before = offA == 0;
    for (int k = kA - 1; before && k >= 0; --k) {
      if (ix.Entry(k).kind == MarkKind::SectionEnd) break;
      before = empty(k);
    }
    FRuleA = before && FB == len - 1 && FSource.finalSectPr;
    // Rule B: the document holds nothing but empty paragraphs and section marks.
    bool blank = offA == 0 && ix.Entry(kB).text.size() == ix.Locate(FB).second;
    for (int k = 0; blank && k < kA; ++k) blank = empty(k);
    for (int k = kB + 1; blank && k < ix.Count(); ++k) blank = empty(k);
    FRuleB = blank && FSource.isFile;
  }

  // ------------------------------------------------------------ staging
  void ApplyDefaultStyles(pugi::xml_node root) {
    if (FDefaultPara.isEmpty() && FDefaultTable.isEmpty()) return;
    ForEachElement(root, [&](pugi::xml_node n) {
      if (!FDefaultPara.isEmpty() && Is(n, "w:p")) {
        pugi::xml_node ppr = n.child("w:pPr");
        if (!ppr) ppr = n.prepend_child("w:pPr");
        if (!ppr.child("w:pStyle")) ppr.prepend_child("w:pStyle").append_attribute("w:val") = FDefaultPara.toUtf8().constData();
      } else if (!FDefaultTable.isEmpty() && Is(n, "w:tbl")) {
        pugi::xml_node tpr = n.child("w:tblPr");
        if (!tpr) tpr = n.prepend_child("w:tblPr");
        if (!tpr.child("w:tblStyle")) tpr.prepend_child("w:tblStyle").append_attribute("w:val") = FDefaultTable.toUtf8().constData();
      }
    });
  }

  // The source's default style of a type, when its name differs from the
  // target's default: unstyled content then keeps its own look.
  QString DefaultToCarry(const pugi::xml_node& srcStyles, const pugi::xml_node& dstStyles, const char* type) {
    const QString srcId = stylemerge::DefaultStyleId(srcStyles, type);
    if (srcId.isEmpty()) return {};
    auto nameOf = [](const pugi::xml_node& styles, const QString& id) {
      const QByteArray u = id.toUtf8();
      const pugi::xml_node s = styles.find_child_by_attribute("w:style", "w:styleId", u.constData());
      return StyleTable::NameLocal(QString::fromUtf8(s.child("w:name").attribute("w:val").value()));
    };
    const QString dstId = dstStyles ? stylemerge::DefaultStyleId(dstStyles, type) : QString();
    if (!dstId.isEmpty() && nameOf(srcStyles, srcId).compare(nameOf(dstStyles, dstId), Qt::CaseInsensitive) == 0)
      return {};
    return srcId;
  }

  void Prepare() {
    Package& src = st.src;
    Package& dst = st.dst;
    st.ids = FDoc.Ids();  // a working copy: the document's counters move only at commit
    const pugi::xml_node srcRoot = src.Dom(st.srcMain).document_element();
    const pugi::xml_node dstRoot = dst.Dom(st.dstMain).document_element();

    FBody = st.Holder("body");
    for (const pugi::xml_node& b : FSource.blocks) FBody.append_copy(b);
    for (const QString& name : remap::DropUnpairedBookmarks(FBody))
      st.notes << QStringLiteral("The bookmark \"%1\" was not carried: the inserted content holds only part of it.").arg(name);
    if (FRuleA) FFinal = st.Holder("final").append_copy(FSource.finalSectPr);

    FRoots = definitions::Read(st);
    FDefaultPara = DefaultToCarry(FRoots.srcStyles, FRoots.dstStyles, "paragraph");
    FDefaultTable = DefaultToCarry(FRoots.srcStyles, FRoots.dstStyles, "table");
    ApplyDefaultStyles(FBody);

    // Notes and comments the content refers to.
    QSet<int> fn, en, cm;
    remap::CollectReferences(FBody, fn, en, cm);
    FFootnotes = notes::Stage(st, notes::Kind::Footnotes, fn);
    FEndnotes = notes::Stage(st, notes::Kind::Endnotes, en);
    QSet<int> none1, none2;
    for (const auto* s : {&FFootnotes, &FEndnotes})
      if (s->holder) remap::CollectReferences(s->holder, none1, none2, cm);
    FComments = notes::Stage(st, notes::Kind::Comments, cm);
    notes::StageCommentExtras(st, FComments);

    std::vector<Container> containers{{FBody, st.srcMain, st.dstMain, srcRoot, dstRoot}};
    if (FFinal) containers.push_back({FFinal, st.srcMain, st.dstMain, srcRoot, dstRoot});
    for (const auto* s : {&FFootnotes, &FEndnotes, &FComments}) {
      if (!s->holder) continue;
      ApplyDefaultStyles(s->holder);
      containers.push_back({s->holder, s->srcPart, s->dstPart, s->srcRoot, notes::TargetRoot(st, *s)});
    }

    // Headers and footers the carried section properties refer to are read
    // now, so their styles, lists and bookmarks join the maps.
    std::vector<pugi::xml_node> stories;
    for (const Container& c : containers) {
      if (c.srcPart != st.srcMain) continue;
      ForEachElement(c.node, [&](pugi::xml_node n) {
        if (!Is(n, "w:headerReference") && !Is(n, "w:footerReference")) return;
        const QString id = QString::fromUtf8(n.attribute("r:id").value());
        const Relationship* r = src.Rels(st.srcMain).ById(id);
        if (!r || r->external || r->targetPart.isEmpty() || !src.HasPart(r->targetPart))
          throw WordError(WordError::Damaged, QStringLiteral("%1: relationship %2 of %3 targets the missing part %4")
                                                  .arg(st.fileName, id, st.srcMain, r ? r->target : id));
        stories.push_back(src.Dom(r->targetPart).document_element());
      });
    }
    const bool headersCarried = !stories.empty();

    // Styles and lists, to a fixed point (styles use lists, lists link styles).
    // One walk over the inserted content collects all three.
    QSet<QString> styleIds, numIds, names;
    auto collect = [&](pugi::xml_node root) {
      ForEachElement(root, [&](pugi::xml_node n) {
        stylemerge::CollectStyleRef(n, styleIds);
        numbering::CollectNumRef(n, numIds);
        remap::CollectBookmarkName(n, names);
      });
    };
    for (const Container& c : containers) collect(c.node);
    for (const pugi::xml_node& s : stories) collect(s);
    if (!FDefaultPara.isEmpty()) styleIds.insert(FDefaultPara);
    // Unstyled paragraphs take the target's default style: mapping the
    // source's lets the report say when the two look different.
    else if (const QString d = stylemerge::DefaultStyleId(FRoots.srcStyles, "paragraph"); !d.isEmpty()) styleIds.insert(d);
    if (!FDefaultTable.isEmpty()) styleIds.insert(FDefaultTable);
    const partcopy::StoryRemap story = [&](pugi::xml_node root, const QString& from, const QString& to) {
      ApplyDefaultStyles(root);
      stylemerge::RewriteStyleRefs(st, root);
      numbering::RewriteNumRefs(st, root);
      remap::RemapIds(st, root);
      partcopy::RemapRelationships(st, root, from, to, story);
    };
    definitions::Map(st, FRoots, styleIds, numIds, {}, story);

    remap::PlanBookmarks(st, names);
    for (Container& c : containers) {
      stylemerge::RewriteStyleRefs(st, c.node);
      numbering::RewriteNumRefs(st, c.node);
      remap::RemapIds(st, c.node);
      partcopy::RemapRelationships(st, c.node, c.srcPart, c.dstPart, story);
      partcopy::NoteNamespaces(st, c.node, c.srcRoot, c.dstPart, c.dstRoot);
    }
    // Even-page headers show only under the document-wide setting, which
    // travels with the headers.
    if (headersCarried) {
      const bool srcOn = leftout::EvenAndOddHeaders(src, st.srcMain);
      const bool dstOn = leftout::EvenAndOddHeaders(dst, st.dstMain);
      FTurnOnEvenOdd = srcOn && !dstOn;
      if (!srcOn && dstOn)
        for (Container& c : containers)
          if (c.srcPart == st.srcMain) leftout::EvenLikeDefault(c.node);
    }
    if (FSource.isFile) FLeftOut = leftout::Notes(st, FRoots, bool(FComments.holder));
    if (!st.settingsNotePr.isEmpty()) {
      const QString settings = dst.RelatedPart(st.dstMain, rel::Type("settings"));
      if (!settings.isEmpty() && dst.HasPart(settings)) dst.Dom(settings);  // fails now rather than later
    }
    if (FRuleB) {
      FProps = docpropsmerge::Read(src);
      // The target's property parts are read now, so the commit cannot fail on them.
      for (const Relationship& r : dst.Rels(QStringLiteral("/")).Items())
        if (r.type == QLatin1String(rel::coreProperties) && !r.external && dst.HasPart(r.targetPart)) dst.Dom(r.targetPart);
    }
  }

  // ------------------------------------------------------------ commit
  void Splice(StoryIndex& ix, int& start, int& end) {
    int p = FA;
    auto [k, off] = ix.Locate(p);
    if (off > 0) {
      edit::InsertText(ix, p, QStringLiteral("\r"));  // the right part keeps the original mark
      ++p;
      k = ix.Locate(p).first;
    }
    const StoryEntry& entry = ix.Entry(k);
    pugi::xml_node P = entry.node;
    const MarkKind kind = entry.kind;
    const bool pEmpty = entry.text.isEmpty();
    pugi::xml_node parent = P.parent();

    std::vector<pugi::xml_node> blocks;
    for (pugi::xml_node b : FBody.children())
      if (b.type() == pugi::node_element) blocks.push_back(b);
    // The last paragraph, followed only by zero-width markers, may take P's place.
    int last = int(blocks.size()) - 1;
    while (last >= 0 && IsRangeMarker(blocks[size_t(last)])) --last;
    const bool merge = pEmpty && last >= 0 && Is(blocks[size_t(last)], "w:p") &&
                       !blocks[size_t(last)].child("w:pPr").child("w:sectPr");
    pugi::xml_node first;
    for (int i = 0; i < int(blocks.size()); ++i) {
      if (merge && i >= last) break;
      pugi::xml_node copy = parent.insert_copy_before(blocks[size_t(i)], P);
      if (!first) first = copy;
    }
    if (merge) {
      const pugi::xml_node sk = blocks[size_t(last)];
      pugi::xml_node oldPpr = P.child("w:pPr");
      pugi::xml_node at = oldPpr ? oldPpr.next_sibling() : P.first_child();
      for (pugi::xml_node c : sk.children()) {
        if (Is(c, "w:pPr")) continue;
        if (at) P.insert_copy_before(c, at);
        else P.append_copy(c);
      }
      for (int i = last + 1; i < int(blocks.size()); ++i) P.append_copy(blocks[size_t(i)]);
      // P takes the last paragraph's properties but keeps its own section break.
      pugi::xml_node sect = oldPpr.child("w:sectPr");
      pugi::xml_node newPpr;
      if (pugi::xml_node skPpr = sk.child("w:pPr")) newPpr = P.prepend_copy(skPpr);
      if (sect) {
        if (!newPpr) newPpr = P.prepend_child("w:pPr");
        pugi::xml_node change = newPpr.child("w:pPrChange");
        if (change) newPpr.insert_copy_before(sect, change);
        else newPpr.append_copy(sect);
      }
      if (oldPpr) P.remove_child(oldPpr);
    }
    std::vector<StoryEntry> entries = WalkBlocks(first ? first : P, P, 0);
    if (kind == MarkKind::Final && !entries.empty()) entries.back().kind = MarkKind::Final;
    const int added = int(entries.size()) - 1;
    ix.Replace(k, 1, std::move(entries));
    start = ix.StartOf(k);
    end = merge ? ix.StartOf(k + added) + ix.Entry(k + added).length() : ix.StartOf(k + added);
  }

  void ReplaceBodySectPr(StoryIndex& ix) {
    pugi::xml_node body = ix.Body();
    pugi::xml_node old = sections::BodySectPr(body);
    if (old) {
      body.insert_copy_before(FFinal, old);
      body.remove_child(old);
    } else {
      body.append_copy(FFinal);
    }
  }

  void Commit() {
    Package& dst = st.dst;
    // The document's own sections keep what their even pages showed.
    if (FTurnOnEvenOdd) leftout::EvenLikeDefault(FDoc.Index().Body());
    FDoc.Edit(&FRange, [&](StoryIndex& ix) {
      const int d = edit::DeleteRange(ix, FA, FB, false);
      const int lenAfterDelete = ix.Length();
      int start = FA, end = FA;
      Splice(ix, start, end);
      if (FRuleA) ReplaceBodySectPr(ix);
      FRange.start = start;
      FRange.end = end;
      return EditSpan{FA, d, ix.Length() - lenAfterDelete};
    });
    definitions::Commit(st, FRoots);
    if (!st.newStyles.empty()) FState.styles.reset();
    for (const auto* s : {&FFootnotes, &FEndnotes, &FComments}) notes::Commit(st, *s);
    notes::CommitCommentExtras(st);
    partcopy::CommitParts(st);
    partcopy::ApplyNamespaces(st);
    if (FRuleB) docpropsmerge::Replace(dst, FProps);
    if (FTurnOnEvenOdd) SettingsPart(FDoc).SetFlag("w:evenAndOddHeaders", true);
    FState.mergeIds = std::make_shared<MergeIds>(st.ids);
    FState.saved = false;

    FReport.sourceFile = FSource.fileName;
    FReport.sectionPropertiesCarried = FRuleA;
    FReport.documentPropertiesCarried = FRuleB;
    if (!FRuleA && FSource.finalSectPr)
      FReport.notes << QStringLiteral("The page setup, headers and footers of the inserted content's last section "
                                      "were not carried: it was inserted within a section.");
    if (!FRuleB && FSource.isFile)
      FReport.notes << QStringLiteral("The document properties of the inserted file were not carried: the document "
                                      "was not empty.");
    for (auto it = st.bookmarkRename.constBegin(); it != st.bookmarkRename.constEnd(); ++it)
      FReport.notes << QStringLiteral("The bookmark \"%1\" was renamed \"%2\".").arg(it.key(), it.value());
    FReport.notes += st.notes;
    if (FTurnOnEvenOdd)
      FReport.notes << QStringLiteral("The inserted file has different headers and footers on odd and even pages; "
                                      "the document now has them too (its own sections show theirs on even pages as before).");
    if (!st.keptStyles.isEmpty()) {
      st.keptStyles.removeDuplicates();
      QStringList quoted;
      for (const QString& name : st.keptStyles) quoted << QLatin1Char('"') + name + QLatin1Char('"');
      QString note = QStringLiteral("This document's definitions of the styles %1 were kept; the inserted file "
                                    "defines them differently.").arg(quoted.join(QStringLiteral(", ")));
      if (!st.keptNumberedStyles.isEmpty()) {
        st.keptNumberedStyles.removeDuplicates();
        note += QStringLiteral(" Its paragraphs in %1 lose their list numbering with it.").arg(st.keptNumberedStyles.join(QStringLiteral(", ")));
      }
      FReport.notes << note;
    }
    FReport.notes += FLeftOut;
  }

  DocumentImpl& FDoc;
  Anchor& FRange;
  MergeSource& FSource;
  DocumentImpl::State& FState;
  MergeState st;
  InsertReport FReport;
  int FA = 0, FB = 0;
  bool FRuleA = false, FRuleB = false;
  bool FTurnOnEvenOdd = false;
  QStringList FLeftOut;
  pugi::xml_node FBody, FFinal;
  QString FDefaultPara, FDefaultTable;
  definitions::Roots FRoots;
  notes::Staged FFootnotes{notes::Kind::Footnotes, {}, {}, {}, {}, {}};
  notes::Staged FEndnotes{notes::Kind::Endnotes, {}, {}, {}, {}, {}};
  notes::Staged FComments{notes::Kind::Comments, {}, {}, {}, {}, {}};
  docpropsmerge::Properties FProps;
};

}  // namespace

InsertReport Insert(DocumentImpl& doc, Anchor& range, MergeSource& source) {
  Merger m(doc, range, source);
  InsertReport report = m.Run();
  doc.S().lastInsert = report;
  return report;
}

void InsertFile(DocumentImpl& doc, Anchor& range, const QString& fileName) {
  auto app = doc.App();
  if (!app) throw WordError(WordError::ObjectDeleted, msg::ObjectDeleted());
  const QFileInfo fi(fileName);
  if (fileName.isEmpty() || !fi.isFile()) throw WordError(WordError::FileNotFound, msg::FileNotFound(fileName));
  const QString path = fi.canonicalFilePath();
  // Files that are not native packages come through the converter.
  LoadedFile file = LoadFile(path, OpenArgs{}, app->Config(), qn::Clock().Now(), *app->Converter());
  pugi::xml_node body = file.pkg->Dom(file.mainPart).document_element().child("w:body");
  MergeSource source;
  source.pkg = file.pkg.get();
  source.mainPart = file.mainPart;
  source.fileName = path;
  source.finalSectPr = body.child("w:sectPr");
  for (pugi::xml_node c : body.children())
    if (c.type() == pugi::node_element && c != source.finalSectPr) source.blocks.push_back(c);
  Insert(doc, range, source);
}

}  // namespace word::ooxml::merge
