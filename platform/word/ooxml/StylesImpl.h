// Document::Styles: the w:style elements in file order, looked up by UI
// name case-insensitively.
#pragma once

#include "WordApi.h"

#include <memory>

namespace word::ooxml {

class DocumentImpl;

class StylesImpl : public word::Styles {
public:
  explicit StylesImpl(std::shared_ptr<DocumentImpl> doc) : FDoc(std::move(doc)) {}
  int Count() override;
  StylePtr Item(int index) override;
  StylePtr Item(const QString& name) override;

private:
  std::shared_ptr<DocumentImpl> FDoc;
};

}  // namespace word::ooxml
