// The document's bibliography sources: the b:Source elements of the
// customXml item whose root is b:Sources, related from the main part (the
// item and its datastore properties are made on the first Add). A Source
// handle holds its tag and finds its element again on every use.
#pragma once

#include "WordApi.h"

#include <pugixml.hpp>

namespace word::ooxml {

class DocumentImpl;

class BibliographyImpl : public word::Bibliography {
public:
  explicit BibliographyImpl(std::shared_ptr<DocumentImpl> doc) : FDoc(std::move(doc)) {}
  SourcesPtr Sources() override;

private:
  std::shared_ptr<DocumentImpl> FDoc;
};

class SourcesImpl : public word::Sources {
public:
  explicit SourcesImpl(std::shared_ptr<DocumentImpl> doc) : FDoc(std::move(doc)) {}
  int Count() override;
  SourcePtr Item(int index) override;
  // xml: one b:Source element with a non-empty, new b:Tag (at most 1 MiB).
  void Add(const QString& xml) override;

private:
  std::shared_ptr<DocumentImpl> FDoc;
};

class SourceImpl : public word::Source {
public:
  SourceImpl(std::shared_ptr<DocumentImpl> doc, QString tag) : FDoc(std::move(doc)), FTag(std::move(tag)) {}
  QString XML() override;
  QString Tag() override;
  void Delete() override;

private:
  pugi::xml_node Element();  // BadIndex when it is gone
  std::shared_ptr<DocumentImpl> FDoc;
  QString FTag;
};

}  // namespace word::ooxml
