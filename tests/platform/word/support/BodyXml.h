// Documents for tests: a blank one, and raw body XML (a table, a section
// break, a field) put into an open document before its final paragraph, for
// the structures the layer's API does not build; the story is walked again
// and the document marked changed.
#pragma once

#include "WordApi.h"

namespace wordtest {

// A new blank document in a new application without the converter (the
// application is returned through app, which owns the document).
word::DocumentPtr NewDocument(word::ApplicationPtr& app);

// xml: one or more block elements, each declaring the w namespace (QN_WNS).
void InsertBodyXml(const word::DocumentPtr& doc, const char* xml);

#define QN_WNS "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""

}  // namespace wordtest
