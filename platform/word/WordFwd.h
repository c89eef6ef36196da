// Forward declarations and handle types of the Word object model. Every
// object is an abstract class held by std::shared_ptr.
#pragma once

#include <memory>

namespace word {

// Declares a class and its shared_ptr alias in one go: Document yields class Document and
// DocumentPtr. A shared_ptr may name an incomplete type, so headers can pass handles around
// without including the full class; calling a method through one needs the definition.
#define QN_WORD_HANDLE(Name) \
  class Name;                \
  using Name##Ptr = std::shared_ptr<Name>;

// The order of these lines does not matter, since each names just its own class. The macro is
// undefined after the list so that it does not leak into including files.
QN_WORD_HANDLE(Application)
QN_WORD_HANDLE(Documents)
QN_WORD_HANDLE(Document)
QN_WORD_HANDLE(Window)
QN_WORD_HANDLE(View)
QN_WORD_HANDLE(Zoom)
QN_WORD_HANDLE(Selection)
QN_WORD_HANDLE(Find)
QN_WORD_HANDLE(Range)
QN_WORD_HANDLE(Font)
QN_WORD_HANDLE(ParagraphFormat)
QN_WORD_HANDLE(NoteOptions)
QN_WORD_HANDLE(Paragraphs)
QN_WORD_HANDLE(Paragraph)
QN_WORD_HANDLE(Sections)
QN_WORD_HANDLE(Section)
QN_WORD_HANDLE(PageSetup)
QN_WORD_HANDLE(LineNumbering)
QN_WORD_HANDLE(TextColumns)
QN_WORD_HANDLE(HeadersFooters)
QN_WORD_HANDLE(HeaderFooter)
QN_WORD_HANDLE(Styles)
QN_WORD_HANDLE(Style)
QN_WORD_HANDLE(DocumentProperty)
QN_WORD_HANDLE(TablesOfContents)
QN_WORD_HANDLE(TableOfContents)
QN_WORD_HANDLE(Bibliography)
QN_WORD_HANDLE(Sources)
QN_WORD_HANDLE(Source)
QN_WORD_HANDLE(Tables)
QN_WORD_HANDLE(Table)
QN_WORD_HANDLE(Rows)
QN_WORD_HANDLE(Cell)
QN_WORD_HANDLE(Hyperlinks)
QN_WORD_HANDLE(Hyperlink)
QN_WORD_HANDLE(InlineShapes)
QN_WORD_HANDLE(InlineShape)
QN_WORD_HANDLE(FileConverters)
QN_WORD_HANDLE(FileConverter)
QN_WORD_HANDLE(COMAddIns)
QN_WORD_HANDLE(COMAddIn)
QN_WORD_HANDLE(Options)
QN_WORD_HANDLE(Template)
QN_WORD_HANDLE(WindowHost)

#undef QN_WORD_HANDLE

class AppEvents;

}  // namespace word
