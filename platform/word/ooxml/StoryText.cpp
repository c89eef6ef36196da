#include "StoryText.h"

#include "Xml.h"

#include <cstring>

namespace word::ooxml {

namespace {

using xml::Is;

// Walks blocks, table rows and cells with a stack of its own rather than by
// recursion: content controls and custom XML may wrap blocks, rows and cells
// to any depth.
struct Walker {
  std::vector<StoryEntry> entries;

  // What the children of a container are.
  enum class Level { Blocks, Rows, Cells };

  struct Frame {
    Level level;
    pugi::xml_node next;  // the next child to visit
    int depth;
    size_t cellStart = 0;   // a cell's blocks: the first entry of the cell
    bool isCell = false;
    pugi::xml_node row{};   // a row's cells: the row, which ends with a mark
  };

  void Blocks(const pugi::xml_node& parent, int depth) { Walk({Level::Blocks, parent.first_child(), depth}); }

  void Block(const pugi::xml_node& c, int depth) {
    if (c.type() != pugi::node_element) return;
    if (Is(c, "w:p")) return Paragraph(c, depth);
    Frame f{Level::Blocks, {}, depth};
    if (Step(f, c)) Walk(std::move(f));
  }

  void Walk(Frame first) {
    std::vector<Frame> stack{std::move(first)};
    while (!stack.empty()) {
      pugi::xml_node c = stack.back().next;
      if (!c) {
        Leave(stack.back());
        stack.pop_back();
        continue;
      }
      stack.back().next = c.next_sibling();
      Frame inner{stack.back().level, {}, stack.back().depth};
      if (Step(inner, c)) stack.push_back(std::move(inner));
    }
  }

  // Handles the child c of a container of f's level; returns true when c is
  // a container whose children f now holds.
  bool Step(Frame& f, const pugi::xml_node& c) {
    const bool sdt = Is(c, "w:sdt");
    if (sdt || Is(c, "w:customXml")) {  // wraps children of the same level
      f.next = sdt ? c.child("w:sdtContent").first_child() : c.first_child();
      return true;
    }
    switch (f.level) {
      case Level::Blocks:
        if (Is(c, "w:p")) Paragraph(c, f.depth);
        else if (Is(c, "w:tbl")) return Enter(f, Level::Rows, c, f.depth);
        return false;
      case Level::Rows:
        if (!Is(c, "w:tr")) return false;
        f.row = c;
        return Enter(f, Level::Cells, c, f.depth);
      case Level::Cells:
        if (!Is(c, "w:tc")) return false;
        f.isCell = true;
        f.cellStart = entries.size();
        return Enter(f, Level::Blocks, c, f.depth + 1);
    }
    return false;
  }

  static bool Enter(Frame& f, Level level, const pugi::xml_node& c, int depth) {
    f.level = level;
    f.next = c.first_child();
    f.depth = depth;
    return true;
  }

  // A cell's last paragraph ends the cell; a row ends with a mark of its own.
  void Leave(const Frame& f) {
    if (f.isCell && entries.size() > f.cellStart && entries.back().kind == MarkKind::Normal &&
        Is(entries.back().node, "w:p"))
      entries.back().kind = MarkKind::CellLast;
    if (f.row) {
      StoryEntry e;
      e.node = f.row;
      e.kind = MarkKind::RowEnd;
      e.depth = f.depth + 1;
      entries.push_back(std::move(e));
    }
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

  // Inline content, with a stack of its own: hyperlinks, smart tags, custom
  // XML, content controls and ruby may nest to any depth.
  void Inline(const pugi::xml_node& parent, QString& out) {
    struct Cursor {
      pugi::xml_node next;
      bool inRun;
    };
    std::vector<Cursor> stack{{parent.first_child(), false}};
    while (!stack.empty()) {
      const pugi::xml_node c = stack.back().next;
      if (!c) {
        stack.pop_back();
        continue;
      }
      stack.back().next = c.next_sibling();
      if (c.type() != pugi::node_element) continue;
      if (stack.back().inRun) {
        if (Is(c, "w:ruby")) {
          if (!Hidden()) stack.push_back({c.child("w:rubyBase").first_child(), false});
        } else {
          RunChild(c, out);
        }
      } else if (Is(c, "w:r")) {
        stack.push_back({c.first_child(), true});
      } else if (Is(c, "w:hyperlink") || Is(c, "w:smartTag") || Is(c, "w:customXml") || Is(c, "w:ins") ||
                 Is(c, "w:moveTo") || Is(c, "w:dir") || Is(c, "w:bdo") || Is(c, "w:fldSimple")) {
        stack.push_back({c.first_child(), false});
      } else if (Is(c, "w:sdt")) {
        stack.push_back({c.child("w:sdtContent").first_child(), false});
      }
    }
  }

  // A child of a run other than ruby (whose base is inline content).
  void RunChild(const pugi::xml_node& c, QString& out) {
    if (Is(c, "w:fldChar")) return Field(c);
    if (Hidden()) return;
    const int before = int(out.size());
    Character(c, out);
    if (out.size() > before) segments.push_back({before, int(out.size()) - before, c});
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
