// A new document in an application of its own (no converter), with the
// views tests check the layer by: the story's text, the same text walked
// afresh from the XML (the index must agree), and the body element.
#pragma once

#include "DocumentImpl.h"
#include "StoryText.h"
#include "WordApi.h"

namespace wordtest {

inline word::ApplicationPtr NewApplication() {
  word::ApplicationConfig cfg;
  cfg.sofficePath = QStringLiteral("-");
  return word::Application::Create(cfg);
}

struct DocFixture {
  word::ApplicationPtr app = NewApplication();
  word::DocumentPtr doc = app->Documents()->Add();
  std::shared_ptr<word::ooxml::DocumentImpl> impl = std::dynamic_pointer_cast<word::ooxml::DocumentImpl>(doc);

  QString Text() { return doc->Content()->Text(); }
  QString Rewalked() { return word::ooxml::StoryTextOf(word::ooxml::WalkStory(impl->Index().Body(), true)); }
  pugi::xml_node Body() { return impl->Index().Body(); }
};

}  // namespace wordtest
