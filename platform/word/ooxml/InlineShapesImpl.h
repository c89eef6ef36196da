// The inline pictures (wp:inline drawings) of the main story, outside text
// boxes and compatibility fallbacks. A shape handle holds its index and
// finds its drawing again on every use.
#pragma once

#include "WordApi.h"

namespace word::ooxml {

class DocumentImpl;

class InlineShapesImpl : public word::InlineShapes {
public:
  explicit InlineShapesImpl(std::shared_ptr<DocumentImpl> doc) : FDoc(std::move(doc)) {}
  int Count() override;
  InlineShapePtr Item(int index) override;

private:
  std::shared_ptr<DocumentImpl> FDoc;
};

class InlineShapeImpl : public word::InlineShape {
public:
  InlineShapeImpl(std::shared_ptr<DocumentImpl> doc, int index) : FDoc(std::move(doc)), FIndex(index) {}
  // wp:extent's cy in points (12700 EMU each).
  float Height() override;
  // Setting the height it already has changes nothing (the document stays
  // saved); otherwise the extent and the picture's transform change, and
  // the width follows when the aspect ratio is locked.
  void SetHeight(float points) override;

private:
  std::shared_ptr<DocumentImpl> FDoc;
  int FIndex;
};

}  // namespace word::ooxml
