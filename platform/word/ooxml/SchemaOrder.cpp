/*
 * Keeps child elements in the sequence a schema prescribes by giving each name a numeric rank. The
 * constructor turns a list of names into ranks, Rank looks them up, and Insert, Ensure and
 * IsOrdered compare the ranks of a parent's children. Names outside the list share one rank above
 * the rest, which Insert uses to place new children before them and IsOrdered to pass over them.
 * The four static tables are built on first use and are constant afterwards.
 */
#include "SchemaOrder.h"

#include <cstring>

namespace word::ooxml {

// Gives names joined by '|' the same rank: {"a|b", "c"} yields a=0, b=0, c=1 and FUnknown=3. The
// names are copied into strings, so the pointers passed in are needed only during construction.
SchemaOrder::SchemaOrder(std::vector<const char*> sequence) {
  int rank = 0;
  for (const char* entry : sequence) {
    const char* start = entry;
    for (const char* s = entry;; ++s) {
      // The closing null ends a name just as '|' does, so the last name is stored before the loop
      // is left.
      if (*s == '|' || *s == 0) {
        FRanks.emplace_back(std::string(start, s), rank);
        start = s + 1;
      }
      if (*s == 0) break;
    }
    ++rank;
  }
  FUnknown = rank + 1;
}

int SchemaOrder::Rank(const char* qname) const {
  for (const auto& [name, rank] : FRanks)
    if (name == qname) return rank;
  // Extension elements of later Word versions (w14:, w15:, ...) come after
  // all of the base schema's, like unknown ones.
  return FUnknown;
}

// After the last known sibling that may precede the new child, then before
// the first one that must follow it (unknown ones count as following), so
// an unknown element in the middle never pulls a child out of order.
pugi::xml_node SchemaOrder::Insert(pugi::xml_node parent, const char* qname) const {
  // Example with PPr: the parent holds w:pStyle (0) and w:jc (26), and w:spacing (21) is to be
  // added. The first loop sets start after w:pStyle, the second stops at w:jc, and the new child
  // goes between them.
  const int rank = Rank(qname);
  pugi::xml_node start = parent.first_child();
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const int r = Rank(c.name());
    // Equal ranks move start on as well, so a new w:footerReference lands after the header and
    // footer references already there. The scan runs to the end, so with children out of order the
    // last known one that may precede decides.
    if (r != FUnknown && r <= rank) start = c.next_sibling();
  }
  for (pugi::xml_node c = start; c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (Rank(c.name()) > rank) return parent.insert_child_before(qname, c);
  }
  // Reached when nothing after start must follow. An unknown qname ends here too, since no rank is
  // higher than FUnknown.
  return parent.append_child(qname);
}

// An existing child is returned where it stands, even if it is out of order.
pugi::xml_node SchemaOrder::Ensure(pugi::xml_node parent, const char* qname) const {
  pugi::xml_node existing = parent.child(qname);
  return existing ? existing : Insert(parent, qname);
}

// Equal ranks pass and unknown names are skipped wherever they stand. For w:jc (26) followed by
// w:spacing (21) the offender is "w:spacing", the later of the two; firstOffender is left
// untouched when the result is true.
bool SchemaOrder::IsOrdered(const pugi::xml_node& parent, std::string* firstOffender) const {
  int last = -1;
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    const int rank = Rank(c.name());
    if (rank == FUnknown) continue;
    if (rank < last) {
      if (firstOffender) *firstOffender = c.name();
      return false;
    }
    last = rank;
  }
  return true;
}

const SchemaOrder& SchemaOrder::PPr() {
  // A local static: callers share one table and may keep the reference.
  static const SchemaOrder order({
      "w:pStyle", "w:keepNext", "w:keepLines", "w:pageBreakBefore", "w:framePr", "w:widowControl",
      "w:numPr", "w:suppressLineNumbers", "w:pBdr", "w:shd", "w:tabs", "w:suppressAutoHyphens",
      "w:kinsoku", "w:wordWrap", "w:overflowPunct", "w:topLinePunct", "w:autoSpaceDE", "w:autoSpaceDN",
      "w:bidi", "w:adjustRightInd", "w:snapToGrid", "w:spacing", "w:ind", "w:contextualSpacing",
      "w:mirrorIndents", "w:suppressOverlap", "w:jc", "w:textDirection", "w:textAlignment",
      "w:textboxTightWrap", "w:outlineLvl", "w:divId", "w:cnfStyle", "w:rPr", "w:sectPr", "w:pPrChange",
  });
  return order;
}

const SchemaOrder& SchemaOrder::RPr() {
  // Ranks hold for this parent alone: w:snapToGrid is 15 here but 20 in PPr, so the table has to
  // match the element being filled.
  static const SchemaOrder order({
      "w:rStyle", "w:rFonts", "w:b", "w:bCs", "w:i", "w:iCs", "w:caps", "w:smallCaps", "w:strike",
      "w:dstrike", "w:outline", "w:shadow", "w:emboss", "w:imprint", "w:noProof", "w:snapToGrid",
      "w:vanish", "w:webHidden", "w:color", "w:spacing", "w:w", "w:kern", "w:position", "w:sz", "w:szCs",
      "w:highlight", "w:u", "w:effect", "w:bdr", "w:shd", "w:fitText", "w:vertAlign", "w:rtl", "w:cs",
      "w:em", "w:lang", "w:eastAsianLayout", "w:specVanish", "w:oMath", "w:rPrChange",
  });
  return order;
}

const SchemaOrder& SchemaOrder::SectPr() {
  // Header and footer references share rank 0 because they may be mixed in either order.
  static const SchemaOrder order({
      "w:headerReference|w:footerReference", "w:footnotePr", "w:endnotePr", "w:type", "w:pgSz", "w:pgMar",
      "w:paperSrc", "w:pgBorders", "w:lnNumType", "w:pgNumType", "w:cols", "w:formProt", "w:vAlign",
      "w:noEndnote", "w:titlePg", "w:textDirection", "w:bidi", "w:rtlGutter", "w:docGrid",
      "w:printerSettings", "w:sectPrChange",
  });
  return order;
}

const SchemaOrder& SchemaOrder::Settings() {
  // Names are compared with their prefix as written, which is why m:mathPr and sl:schemaLibrary
  // can stand among the w: names.
  static const SchemaOrder order({
      "w:writeProtection", "w:view", "w:zoom", "w:removePersonalInformation", "w:removeDateAndTime",
      "w:doNotDisplayPageBoundaries", "w:displayBackgroundShape", "w:printPostScriptOverText",
      "w:printFractionalCharacterWidth", "w:printFormsData", "w:embedTrueTypeFonts",
      "w:embedSystemFonts", "w:saveSubsetFonts", "w:saveFormsData", "w:mirrorMargins",
      "w:alignBordersAndEdges", "w:bordersDoNotSurroundHeader", "w:bordersDoNotSurroundFooter",
      "w:gutterAtTop", "w:hideSpellingErrors", "w:hideGrammaticalErrors", "w:activeWritingStyle",
      "w:proofState", "w:formsDesign", "w:attachedTemplate", "w:linkStyles", "w:stylePaneFormatFilter",
      "w:stylePaneSortMethod", "w:documentType", "w:mailMerge", "w:revisionView", "w:trackRevisions",
      "w:doNotTrackMoves", "w:doNotTrackFormatting", "w:documentProtection", "w:autoFormatOverride",
      "w:styleLockTheme", "w:styleLockQFSet", "w:defaultTabStop", "w:autoHyphenation",
      "w:consecutiveHyphenLimit", "w:hyphenationZone", "w:doNotHyphenateCaps", "w:showEnvelope",
      "w:summaryLength", "w:clickAndTypeStyle", "w:defaultTableStyle", "w:evenAndOddHeaders",
      "w:bookFoldRevPrinting", "w:bookFoldPrinting", "w:bookFoldPrintingSheets",
      "w:drawingGridHorizontalSpacing", "w:drawingGridVerticalSpacing",
      "w:displayHorizontalDrawingGridEvery", "w:displayVerticalDrawingGridEvery",
      "w:doNotUseMarginsForDrawingGridOrigin", "w:drawingGridHorizontalOrigin",
      "w:drawingGridVerticalOrigin", "w:doNotShadeFormData", "w:noPunctuationKerning",
      "w:characterSpacingControl", "w:printTwoOnOne", "w:strictFirstAndLastChars", "w:noLineBreaksAfter",
      "w:noLineBreaksBefore", "w:savePreviewPicture", "w:doNotValidateAgainstSchema", "w:saveInvalidXml",
      "w:ignoreMixedContent", "w:alwaysShowPlaceholderText", "w:doNotDemarcateInvalidXml",
      "w:saveXmlDataOnly", "w:useXSLTWhenSaving", "w:saveThroughXslt", "w:showXMLTags",
      "w:alwaysMergeEmptyNamespace", "w:updateFields", "w:hdrShapeDefaults", "w:footnotePr",
      "w:endnotePr", "w:compat", "w:docVars", "w:rsids", "m:mathPr", "w:attachedSchema",
      "w:themeFontLang", "w:clrSchemeMapping", "w:doNotIncludeSubdocsInStats",
      "w:doNotAutoCompressPictures", "w:forceUpgrade", "w:captions", "w:readModeInkLockDown",
      "w:smartTagType", "sl:schemaLibrary", "w:shapeDefaults", "w:doNotEmbedSmartTags",
      "w:decimalSymbol", "w:listSeparator",
  });
  return order;
}

}  // namespace word::ooxml
