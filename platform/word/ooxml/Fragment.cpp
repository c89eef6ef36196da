#include "Fragment.h"

#include "ApplicationImpl.h"
#include "BlankDocument.h"
#include "DocumentImpl.h"
#include "Merge.h"
#include "Package.h"
#include "RangeMarkers.h"
#include "SectionList.h"
#include "Xml.h"
#include "clock/Clock.h"

#include <set>

namespace word::ooxml::fragment {

namespace {

using xml::Is;

// The ancestor of n that is a child of body.
pugi::xml_node TopBlock(pugi::xml_node n, const pugi::xml_node& body) {
  while (n && n.parent() != body) n = n.parent();
  return n;
}

// The nearest ancestor named name below the top block (or null).
pugi::xml_node Nearest(pugi::xml_node n, const char* name) {
  for (n = n.parent(); n; n = n.parent())
    if (Is(n, name)) return n;
  return {};
}

// The row of table tbl holding n.
pugi::xml_node RowOf(pugi::xml_node n, const pugi::xml_node& tbl) {
  pugi::xml_node row;
  for (; n && n != tbl; n = n.parent())
    if (Is(n, "w:tr")) row = n;
  return row;
}

}  // namespace

std::unique_ptr<Fragment> FromRange(DocumentImpl& doc, int start, int end) {
  auto f = std::make_unique<Fragment>();
  DocumentImpl::State& s = doc.S();
  StoryIndex& ix = doc.Index();
  const pugi::xml_node body = ix.Body();
  const int len = ix.Length();
  start = std::clamp(start, 0, len - 1);
  end = std::clamp(end, start, len);
  const int first = ix.Locate(start).first;
  const int last = end > start ? ix.Locate(end - 1).first : first;
  MergeSource& src = f->source;
  src.pkg = s.pkg.get();
  src.mainPart = s.mainPart;
  src.fileName = doc.FullName();
  src.isFile = false;
  pugi::xml_node holder = f->scratch.append_child("blocks");

  const StoryEntry& a = ix.Entry(first);
  const StoryEntry& b = ix.Entry(last);
  const pugi::xml_node cellA = a.kind == MarkKind::RowEnd ? pugi::xml_node() : Nearest(a.node, "w:tc");
  if (cellA && cellA == Nearest(b.node, "w:tc") && b.kind != MarkKind::RowEnd) {
    // Inside one cell: its paragraphs, as plain paragraphs.
    for (int k = first; k <= last; ++k)
      if (Is(ix.Entry(k).node, "w:p") && Nearest(ix.Entry(k).node, "w:tc") == cellA) src.blocks.push_back(ix.Entry(k).node);
  } else {
    pugi::xml_node topA = TopBlock(a.node, body), topB = TopBlock(b.node, body);
    // Body-level markers between blocks: starts go with the block after
    // them, ends with the block before them (pandoc writes bookmarks so).
    while (topA.previous_sibling() && IsRangeStart(topA.previous_sibling())) topA = topA.previous_sibling();
    while (topB.next_sibling() && IsRangeEnd(topB.next_sibling())) topB = topB.next_sibling();
    for (pugi::xml_node blk = topA; blk; blk = blk.next_sibling()) {
      if (blk.type() == pugi::node_element && !Is(blk, "w:sectPr")) {
        if (Is(blk, "w:tbl") && (blk == topA || blk == topB)) {
          // Rows the range touches; the whole table when it touches all.
          std::set<pugi::xml_node_struct*> rows;
          for (int k = first; k <= last; ++k)
            if (TopBlock(ix.Entry(k).node, body) == blk)
              if (pugi::xml_node r = RowOf(ix.Entry(k).node, blk)) rows.insert(r.internal_object());
          size_t all = 0;
          for (pugi::xml_node r = blk.child("w:tr"); r; r = r.next_sibling("w:tr")) ++all;
          if (rows.size() < all) {
            pugi::xml_node copy = holder.append_copy(blk);
            pugi::xml_node orig = blk.child("w:tr");
            for (pugi::xml_node r = copy.child("w:tr"); r;) {
              pugi::xml_node next = r.next_sibling("w:tr");
              if (!rows.count(orig.internal_object())) copy.remove_child(r);
              r = next;
              orig = orig.next_sibling("w:tr");
            }
            src.blocks.push_back(copy);
          } else {
            src.blocks.push_back(blk);
          }
        } else {
          src.blocks.push_back(blk);
        }
      }
      if (blk == topB) break;
    }
  }
  // The section holding the last paragraph describes the fragment's end.
  src.finalSectPr = sections::SectPr(ix, sections::OfEntry(ix, last));
  // A last paragraph that ends that very section carries it as the final
  // section properties instead.
  if (!src.blocks.empty()) {
    pugi::xml_node lastBlock = src.blocks.back();
    if (Is(lastBlock, "w:p") && lastBlock.child("w:pPr").child("w:sectPr") == src.finalSectPr) {
      pugi::xml_node copy = holder.append_copy(lastBlock);
      copy.child("w:pPr").remove_child("w:sectPr");
      src.blocks.back() = copy;
    }
  }
  return f;
}

QByteArray ToDocx(DocumentImpl& doc, int start, int end) {
  auto frag = FromRange(doc, start, end);
  auto app = doc.App();
  const QString version = app ? app->Config().version : QStringLiteral("16.0");
  LoadedFile file;
  file.pkg = blank::Build(version, false, false, qn::Clock().Now());
  file.mainPart = file.pkg->MainPart();
  auto clip = std::make_shared<DocumentImpl>(app, std::move(file), QStringLiteral("Clipboard"), false, false);
  auto anchor = clip->Index().NewAnchor(0, 0);
  merge::Insert(*clip, *anchor, frag->source);
  QByteArray bytes = clip->S().pkg->SaveToBytes();
  clip->Free();
  return bytes;
}

}  // namespace word::ooxml::fragment
