// One Word section's layout as the JSON object stored in a document node's
// "Sections" array, and that object applied back to a page setup.
#pragma once

#include "WordApi.h"

#include <QJsonObject>

class TSectionLayout {
public:
  // {"PageSetup", "Headers", "Footers"} of the section.
  static QJsonObject SectionToJson(word::Section& aSection);
  // Writes each value that differs from Word's, in Word's order (page setup,
  // line numbering, then the columns when the object has "TextColumns";
  // width and spacing only for more than one column). A missing member is 0.
  static void ApplyPageSetup(word::PageSetup& aPageSetup, const QJsonObject& aJson);
};
