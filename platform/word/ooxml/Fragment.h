// A range of an open document as a merge source (Range.FormattedText, and
// what Range.Copy puts on the clipboard). The range widens to whole
// paragraphs; a range crossing table rows takes those rows whole; a range
// inside one cell takes that cell's paragraphs as plain paragraphs. Its
// final section properties are those of the section holding its last
// paragraph, so a part split off a document keeps its page setup and
// headers when it fills a document's last section.
#pragma once

#include "MergeState.h"

#include <memory>

namespace word::ooxml {

class DocumentImpl;

namespace fragment {

struct Fragment {
  MergeSource source;
  pugi::xml_document scratch;  // synthesised blocks (partial tables, a last paragraph without its break)
};

std::unique_ptr<Fragment> FromRange(DocumentImpl& doc, int start, int end);

// The fragment as a .docx of its own (the layer's blank document with the
// fragment inserted), for the clipboard.
QByteArray ToDocx(DocumentImpl& doc, int start, int end);

}  // namespace fragment
}  // namespace word::ooxml
