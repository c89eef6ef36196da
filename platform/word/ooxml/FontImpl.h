// Range.Font: bold, italic, underline and colour of the characters of a
// range. Reading gives the effective value (direct formatting, then styles,
// then document defaults) and wdUndefined when the range mixes values;
// setting writes direct formatting on every run of the range (runs are
// split at its bounds) and on the paragraph marks it covers, so text typed
// later into an emptied paragraph keeps it.
#pragma once

#include "StoryIndex.h"
#include "StyleTable.h"
#include "WordApi.h"

#include <functional>

namespace word::ooxml {

class DocumentImpl;

class FontImpl : public word::Font {
public:
  FontImpl(std::shared_ptr<DocumentImpl> doc, std::shared_ptr<Anchor> anchor)
      : FDoc(std::move(doc)), FAnchor(std::move(anchor)) {}

  int Color() override;
  void SetColor(int bgr) override;
  int Bold() override;
  void SetBold(int on) override;
  int Italic() override;
  void SetItalic(int on) override;
  int Underline() override;
  void SetUnderline(int value) override;

private:
  // The common value of every run in the range, or wdUndefined.
  int Read(const std::function<int(const pugi::xml_node& effective)>& value, const char* prop);
  // Writes prop on every run and covered mark of the range.
  void Write(const char* prop, const std::function<void(pugi::xml_node element)>& set);

  std::shared_ptr<DocumentImpl> FDoc;
  std::shared_ptr<Anchor> FAnchor;
};

// host: the runs of story entry k as the host's editing area shows them
// (text with its effective bold, italic, underline and colour); a row end
// has none.
QVector<RunInfo> ParagraphRunInfo(StoryIndex& ix, const StyleTable& styles, int k);

}  // namespace word::ooxml
