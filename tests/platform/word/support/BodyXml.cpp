/*
 * Makes blank documents and splices raw XML in beneath the public API, which is why InsertBodyXml
 * itself rebuilds the index, marks the main part dirty and clears the saved flag.
 */
#include "BodyXml.h"

#include "DocumentImpl.h"
#include "Package.h"
#include "StoryIndex.h"

#include <stdexcept>

namespace wordtest {

word::DocumentPtr NewDocument(word::ApplicationPtr& app) {
  word::ApplicationConfig cfg;
  cfg.sofficePath = QStringLiteral("-");
  app = word::Application::Create(cfg);
  return app->Documents()->Add();
}

void InsertBodyXml(const word::DocumentPtr& doc, const char* xml) {
  auto& impl = *std::dynamic_pointer_cast<word::ooxml::DocumentImpl>(doc);
  word::ooxml::StoryIndex& ix = impl.Index();
  pugi::xml_document frag;
  if (!frag.load_string(xml)) throw std::invalid_argument("InsertBodyXml: malformed XML");
  pugi::xml_node last = ix.Entry(ix.Count() - 1).node;
  // Each copy goes directly before the same node, so the fragment's order is kept.
  for (pugi::xml_node c = frag.first_child(); c; c = c.next_sibling()) last.parent().insert_copy_before(c, last);
  ix.RebuildAll();
  impl.S().pkg->MarkDirty(impl.S().mainPart);
  impl.SetSaved(false);
}

}  // namespace wordtest
