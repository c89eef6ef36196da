// Writes a table of contents into the main story: a TOC field whose cached
// result lists the headings, so programs that show cached results (and
// LibreOffice, which reads it as its own index) see the entries at once,
// and Word refreshes it on opening (the field is marked dirty).
//
// Entries: every main-story paragraph outside other tables of contents
// whose outline level lies in [upper, lower] and which holds text. Each
// heading gets a "_Toc" bookmark (an existing one around it is reused); an
// entry paragraph in style "TOC n" links to it and shows the page estimated
// by the layout estimator.
#pragma once

#include "StoryIndex.h"

namespace word::ooxml {

class DocumentImpl;

struct TocOptions {
  int upper = 1;
  int lower = 9;
  bool hyperlinks = true;
  bool pageNumbers = true;
};

struct TocPlacement {
  int editStart = 0;   // where characters were inserted
  int inserted = 0;    // how many
  int tocStart = 0;    // the table's own extent in the story afterwards
  int tocEnd = 0;
};

// Inserts the table at pos (a collapsed position): before a non-empty
// paragraph it starts, after an empty paragraph it lies in, else splitting
// the paragraph there. The caller runs this inside DocumentImpl::Edit.
TocPlacement InsertToc(DocumentImpl& doc, StoryIndex& ix, int pos, const TocOptions& options);

// The TOC fields of the main story: the paragraphs each one spans.
std::vector<std::vector<pugi::xml_node>> TocFields(const pugi::xml_node& body);

}  // namespace word::ooxml
