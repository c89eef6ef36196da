// Puts raw body XML (a table, a section break, a field) into an open
// document before its final paragraph, for the structures the layer's API
// does not build; the story is walked again and the document marked
// changed.
#pragma once

#include "WordApi.h"

namespace wordtest {

// xml: one or more block elements, each declaring the w namespace (QN_WNS).
void InsertBodyXml(const word::DocumentPtr& doc, const char* xml);

#define QN_WNS "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""

}  // namespace wordtest
