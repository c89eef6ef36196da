// The range of a header or footer: its text can be read and replaced; the
// other Range members raise NotAvailable (no caller edits inside headers).
#pragma once

#include "HeadersFootersImpl.h"

namespace word::ooxml {

class HeaderFooterRange : public word::Range {
public:
  HeaderFooterRange(SectionRef ref, HeaderFooterKind kind) : FRef(std::move(ref)), FKind(kind) {}

  int Start() override;
  int End() override;
  int StoryType() override;
  QString Text() override;
  void SetText(const QString& text) override;
  word::DocumentPtr Document() override;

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

private:
  [[noreturn]] void Refuse(const char* member);
  SectionRef FRef;
  HeaderFooterKind FKind;
};

}  // namespace word::ooxml
