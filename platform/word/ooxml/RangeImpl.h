// A range of the main story. Its positions live in an anchor the document's
// index shifts on every edit, so a handle follows edits made elsewhere.
#pragma once

#include "StoryIndex.h"
#include "TextEdit.h"
#include "WordApi.h"

#include <functional>

namespace word::ooxml {

class DocumentImpl;

class RangeImpl : public word::Range {
public:
  RangeImpl(std::shared_ptr<DocumentImpl> doc, std::shared_ptr<Anchor> anchor);

  int Start() override;
  int End() override;
  int StoryType() override;
  QString Text() override;
  void SetText(const QString& text) override;
  void Collapse(std::optional<int> Direction) override;
  int Delete(std::optional<int> Unit, std::optional<int> Count) override;
  void InsertAfter(const QString& text) override;
  void InsertParagraphAfter() override;
  void InsertBreak(std::optional<int> Type) override;
  void InsertFile(const InsertFileArgs& args) override;
  QVariant Information(int Type) override;
  void SetStyle(int builtinStyle) override;
  void SetStyle(const QString& name) override;
  QString Style() override;
  FontPtr Font() override;
  ParagraphFormatPtr ParagraphFormat() override;
  NoteOptionsPtr FootnoteOptions() override;
  NoteOptionsPtr EndnoteOptions() override;
  RangePtr FormattedText() override;
  void SetFormattedText(RangePtr source) override;
  void Copy() override;
  void Select() override;
  word::DocumentPtr Document() override;

  // internal
  DocumentImpl& Doc() const { return *FDoc; }
  Anchor& Pos();  // raises ObjectDeleted once the document closed

private:
  std::pair<int, int> Paras();  // the entries the range touches
  edit::NextStyleFn NextStyle();  // Enter's style rule, from this document's styles
  void ApplyStyle(const std::pair<QString, bool>& style);
  // Deletes the range (non-strict), inserts at its start and covers the result.
  void ReplaceWith(const std::function<int(StoryIndex&, int)>& insert);
  std::shared_ptr<DocumentImpl> FDoc;
  std::shared_ptr<Anchor> FAnchor;
};

}  // namespace word::ooxml
