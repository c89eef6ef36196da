// The character model of a story: which XML yields which characters. The
// text of every range the layer reports is a slice of the text built here.
//
//   w:t                                  its text
//   w:tab, w:ptab                        "\t"
//   w:br (none/textWrapping), w:cr       "\x0b";  page "\x0c";  column "\x0e"
//   w:noBreakHyphen / w:softHyphen       "\x1e" / "\x1f"
//   w:sym                                its w:char code
//   w:drawing, w:pict, w:object, a run's mc:AlternateContent   "\x01"
//   note references (and note reference marks)                 "\x02"
//   w:commentReference                   "\x05"
//   field codes (begin to separate, nested fields included), w:instrText,
//   w:delText, w:del, w:moveFrom, w:rt, properties, bookmarks and other
//   unknown elements                     nothing
//   hyperlinks, smart tags, custom XML, content controls, w:ins,
//   w:moveTo, w:dir, w:bdo, w:fldSimple, w:rubyBase   their children
//   end of a paragraph                   "\r"; "\x0c" when it carries a
//                                        section break; "\r\x07" when it ends
//                                        a table cell
//   end of a table row                   "\r\x07" (an entry of its own)
#pragma once

#include <QString>

#include <pugixml.hpp>

#include <vector>

namespace word::ooxml {

enum class MarkKind { Normal, CellLast, RowEnd, SectionEnd, Final };

// One XML node that yields characters: a w:t (its text) or a special
// element (one character). Offsets are within the paragraph's text.
struct Segment {
  int offset = 0;
  int length = 0;
  pugi::xml_node node;
  bool isText() const;
};

// One paragraph of a story (or the end mark of a table row).
struct StoryEntry {
  pugi::xml_node node;  // the w:p, or the w:tr of a row end
  MarkKind kind = MarkKind::Normal;
  QString text;         // without the mark
  int depth = 0;        // table nesting
  std::vector<Segment> segments;
  // The user typed, deleted or reformatted text here: the save compacts
  // its runs (RunCompaction.h). A walk starts without; the index keeps it
  // for the same paragraph across walks.
  bool runsEdited = false;
  // The text's statistics, counted on first use (a new walk starts afresh).
  struct Counts {
    int words = 0, characters = 0, charactersWithSpaces = 0, farEast = 0;
    bool valid = false;
  };
  mutable Counts counts;
  int length() const { return int(text.size()) + (kind == MarkKind::CellLast || kind == MarkKind::RowEnd ? 2 : 1); }
};

// The characters of a mark kind.
QString MarkText(MarkKind kind);

// Walks a story container (w:body, w:hdr, w:ftr, w:footnote, ...). In the
// main story the body's last paragraph is the Final one.
std::vector<StoryEntry> WalkStory(const pugi::xml_node& container, bool mainStory);

// Walks the sibling blocks first..last (inclusive) of a body; kinds as in
// a story that goes on after them (no Final mark).
std::vector<StoryEntry> WalkBlocks(const pugi::xml_node& first, const pugi::xml_node& last, int depth);

// Walks one paragraph again after an edit; the kind is kept unless the
// paragraph gained or lost a section break.
StoryEntry WalkParagraph(const pugi::xml_node& p, int depth, MarkKind kind);

// The whole text: every entry's text followed by its mark.
QString StoryTextOf(const std::vector<StoryEntry>& entries);

}  // namespace word::ooxml
