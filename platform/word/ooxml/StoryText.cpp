#include "StoryText.h"

#include <cstring>

namespace word::ooxml {

namespace {

bool Is(const pugi::xml_node& n, const char* name) { return std::strcmp(n.name(), name) == 0; }

struct Walker {
  std::vector<StoryEntry> entries;

  void Blocks(const pugi::xml_node& parent, int depth) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) Block(c, depth);
  }

  void Block(const pugi::xml_node& c, int depth) {
    if (c.type() != pugi::node_element) return;
    if (Is(c, "w:p")) Paragraph(c, depth);
    else if (Is(c, "w:tbl")) Table(c, depth);
    else if (Is(c, "w:sdt")) Blocks(c.child("w:sdtContent"), depth);
    else if (Is(c, "w:customXml")) Blocks(c, depth);
  }

  // Whether an enclosing field is showing its code (then nothing counts).
  bool Hidden() const {
    for (bool inCode : fields)
      if (inCode) return true;
    return false;
  }

  void Paragraph(const pugi::xml_node& p, int depth) {
    QString text;
    segments.clear();
    Inline(p, text);
    StoryEntry e;
    e.node = p;
    e.text = std::move(text);
    e.segments = std::move(segments);
    segments.clear();
    e.depth = depth;
    e.kind = p.child("w:pPr").child("w:sectPr") ? MarkKind::SectionEnd : MarkKind::Normal;
    entries.push_back(std::move(e));
  }

  // Rows and cells, also when content controls or custom XML wrap them.
  void Rows(const pugi::xml_node& parent, int depth) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
      if (Is(c, "w:tr")) Row(c, depth);
      else if (Is(c, "w:sdt")) Rows(c.child("w:sdtContent"), depth);
      else if (Is(c, "w:customXml")) Rows(c, depth);
    }
  }

  void Cells(const pugi::xml_node& parent, int depth) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
      if (Is(c, "w:tc")) {
        const size_t before = entries.size();
        Blocks(c, depth + 1);
        if (entries.size() > before && entries.back().kind == MarkKind::Normal && Is(entries.back().node, "w:p"))
          entries.back().kind = MarkKind::CellLast;
      } else if (Is(c, "w:sdt")) {
        Cells(c.child("w:sdtContent"), depth);
      } else if (Is(c, "w:customXml")) {
        Cells(c, depth);
      }
    }
  }

  void Row(const pugi::xml_node& tr, int depth) {
    Cells(tr, depth);
    StoryEntry e;
    e.node = tr;
    e.kind = MarkKind::RowEnd;
    e.depth = depth + 1;
    entries.push_back(std::move(e));
  }

  void Table(const pugi::xml_node& tbl, int depth) { Rows(tbl, depth); }

  void Inline(const pugi::xml_node& parent, QString& out) {
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      if (Is(c, "w:r")) Run(c, out);
      else if (Is(c, "w:hyperlink") || Is(c, "w:smartTag") || Is(c, "w:customXml") || Is(c, "w:ins") ||
               Is(c, "w:moveTo") || Is(c, "w:dir") || Is(c, "w:bdo") || Is(c, "w:fldSimple"))
        Inline(c, out);
      else if (Is(c, "w:sdt")) Inline(c.child("w:sdtContent"), out);
    }
  }

  void Run(const pugi::xml_node& r, QString& out) {
    for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      if (Is(c, "w:fldChar")) {
        Field(c);
        continue;
      }
      if (Hidden()) continue;
      const int before = int(out.size());
      Character(c, out);
      if (out.size() > before && !Is(c, "w:ruby")) segments.push_back({before, int(out.size()) - before, c});
    }
  }

  std::vector<Segment> segments;

  void Character(const pugi::xml_node& c, QString& out) {
    {
      if (Is(c, "w:t")) out += QString::fromUtf8(c.text().get());
      else if (Is(c, "w:tab") || Is(c, "w:ptab")) out += QLatin1Char('\t');
      else if (Is(c, "w:br")) out += Break(c);
      else if (Is(c, "w:cr")) out += QChar(0x0B);
      else if (Is(c, "w:noBreakHyphen")) out += QChar(0x1E);
      else if (Is(c, "w:softHyphen")) out += QChar(0x1F);
      else if (Is(c, "w:sym")) out += Symbol(c);
      else if (Is(c, "w:drawing") || Is(c, "w:pict") || Is(c, "w:object") || Is(c, "mc:AlternateContent"))
        out += QChar(0x01);
      else if (Is(c, "w:footnoteReference") || Is(c, "w:endnoteReference") || Is(c, "w:footnoteRef") ||
               Is(c, "w:endnoteRef"))
        out += QChar(0x02);
      else if (Is(c, "w:commentReference")) out += QChar(0x05);
      else if (Is(c, "w:ruby")) Inline(c.child("w:rubyBase"), out);
    }
  }


  void Field(const pugi::xml_node& fldChar) {
    const char* type = fldChar.attribute("w:fldCharType").value();
    if (std::strcmp(type, "begin") == 0) {
      fields.push_back(true);
    } else if (std::strcmp(type, "separate") == 0) {
      if (!fields.empty()) fields.back() = false;
    } else if (std::strcmp(type, "end") == 0) {
      if (!fields.empty()) fields.pop_back();
    }
  }

  static QString Break(const pugi::xml_node& br) {
    const char* type = br.attribute("w:type").value();
    if (std::strcmp(type, "page") == 0) return QString(QChar(0x0C));
    if (std::strcmp(type, "column") == 0) return QString(QChar(0x0E));
    return QString(QChar(0x0B));
  }

  static QString Symbol(const pugi::xml_node& sym) {
    bool ok = false;
    const uint code = QString::fromUtf8(sym.attribute("w:char").value()).toUInt(&ok, 16);
    return QString(QChar(ok && code <= 0xFFFF ? char16_t(code) : char16_t(0xFFFD)));
  }

  std::vector<bool> fields;  // per open field: still in its code part
};

}  // namespace

QString MarkText(MarkKind kind) {
  switch (kind) {
    case MarkKind::SectionEnd: return QString(QChar(0x0C));
    case MarkKind::CellLast:
    case MarkKind::RowEnd: return QStringLiteral("\r\x07");
    default: return QStringLiteral("\r");
  }
}

std::vector<StoryEntry> WalkStory(const pugi::xml_node& container, bool mainStory) {
  Walker w;
  w.Blocks(container, 0);
  if (mainStory && !w.entries.empty()) {
    StoryEntry& last = w.entries.back();
    if (last.depth == 0 && Is(last.node, "w:p") && last.kind == MarkKind::Normal) last.kind = MarkKind::Final;
  }
  return std::move(w.entries);
}

std::vector<StoryEntry> WalkBlocks(const pugi::xml_node& first, const pugi::xml_node& last, int depth) {
  Walker w;
  for (pugi::xml_node c = first; c; c = c.next_sibling()) {
    w.Block(c, depth);
    if (c == last) break;
  }
  return std::move(w.entries);
}

bool Segment::isText() const { return Is(node, "w:t"); }

StoryEntry WalkParagraph(const pugi::xml_node& p, int depth, MarkKind kind) {
  Walker w;
  w.Paragraph(p, depth);
  StoryEntry e = std::move(w.entries.front());
  const bool sect = p.child("w:pPr").child("w:sectPr");
  if (sect) e.kind = MarkKind::SectionEnd;
  else if (kind != MarkKind::SectionEnd) e.kind = kind;
  else e.kind = MarkKind::Normal;
  return e;
}

QString StoryTextOf(const std::vector<StoryEntry>& entries) {
  QString out;
  for (const auto& e : entries) out += e.text + MarkText(e.kind);
  return out;
}

}  // namespace word::ooxml
