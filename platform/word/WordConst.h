// The numbers of Word's enumerations that callers pass and read. Word's
// methods take plain ints; these names only make call sites readable.
#pragma once

namespace word::wd {

// WdSaveFormat
constexpr int wdFormatDocument = 0;
constexpr int wdFormatTemplate = 1;
constexpr int wdFormatText = 2;
constexpr int wdFormatTextLineBreaks = 3;
constexpr int wdFormatDOSText = 4;
constexpr int wdFormatDOSTextLineBreaks = 5;
constexpr int wdFormatRTF = 6;
constexpr int wdFormatUnicodeText = 7;
constexpr int wdFormatHTML = 8;
constexpr int wdFormatWebArchive = 9;
constexpr int wdFormatFilteredHTML = 10;
constexpr int wdFormatXML = 11;
// 12 is the OOXML document (.docx), while 11 is Word's older single-file XML; the two are not
// interchangeable.
constexpr int wdFormatXMLDocument = 12;
constexpr int wdFormatXMLDocumentMacroEnabled = 13;
constexpr int wdFormatXMLTemplate = 14;
constexpr int wdFormatXMLTemplateMacroEnabled = 15;
constexpr int wdFormatDocumentDefault = 16;
constexpr int wdFormatPDF = 17;
constexpr int wdFormatXPS = 18;
constexpr int wdFormatFlatXML = 19;
constexpr int wdFormatOpenDocumentText = 23;
constexpr int wdFormatStrictOpenXMLDocument = 24;

// WdBuiltInProperty
constexpr int wdPropertyTitle = 1;
constexpr int wdPropertyAuthor = 3;
constexpr int wdPropertyPages = 14;
constexpr int wdPropertyWords = 15;
constexpr int wdPropertyCharacters = 16;
constexpr int wdPropertyBytes = 22;
constexpr int wdPropertyLines = 23;
constexpr int wdPropertyParas = 24;
constexpr int wdPropertyCharsWSpaces = 30;

// WdStatistic
constexpr int wdStatisticWords = 0;
constexpr int wdStatisticLines = 1;
// Not the numbering of the document properties above: pages is 2 for ComputeStatistics but 14 for
// BuiltInDocumentProperties.
constexpr int wdStatisticPages = 2;
constexpr int wdStatisticCharacters = 3;
constexpr int wdStatisticParagraphs = 4;
constexpr int wdStatisticCharactersWithSpaces = 5;
constexpr int wdStatisticFarEastCharacters = 6;

// WdBreakType
constexpr int wdSectionBreakNextPage = 2;
constexpr int wdSectionBreakContinuous = 3;
constexpr int wdSectionBreakEvenPage = 4;
constexpr int wdSectionBreakOddPage = 5;
constexpr int wdLineBreak = 6;
constexpr int wdPageBreak = 7;
constexpr int wdColumnBreak = 8;

// WdCollapseDirection
constexpr int wdCollapseEnd = 0;
// The end direction is 0, a real value: Range::Collapse takes an optional, so test whether it is
// present, not whether it is non-zero.
constexpr int wdCollapseStart = 1;

// WdUnits, WdMovementType
constexpr int wdCharacter = 1;
constexpr int wdStory = 6;
constexpr int wdMove = 0;
constexpr int wdExtend = 1;

// WdGoToItem, WdGoToDirection
constexpr int wdGoToSection = 0;
constexpr int wdGoToFirst = 1;
constexpr int wdGoToLast = -1;
constexpr int wdGoToNext = 2;
constexpr int wdGoToPrevious = 3;

// WdProtectionType
constexpr int wdNoProtection = -1;
// Zero is a protected state, so test protection by comparing with wdNoProtection (-1), never by
// truth value.
constexpr int wdAllowOnlyRevisions = 0;
constexpr int wdAllowOnlyComments = 1;
constexpr int wdAllowOnlyFormFields = 2;
constexpr int wdAllowOnlyReading = 3;

// WdInformation
constexpr int wdWithInTable = 12;

// WdBuiltinStyle
constexpr int wdStyleNormal = -1;
// Heading level n is -(n + 1), so level 3 is -4; code may count down from here.
constexpr int wdStyleHeading1 = -2;   // ... wdStyleHeading9 = -10
constexpr int wdStyleHeading9 = -10;
// Contents level n is -(19 + n), so level 3 is -22.
constexpr int wdStyleTOC1 = -20;      // ... wdStyleTOC9 = -28
constexpr int wdStyleTOC9 = -28;
constexpr int wdStyleFootnoteText = -30;
constexpr int wdStyleFootnoteReference = -38;
constexpr int wdStyleTitle = -63;
constexpr int wdStyleHyperlink = -86;

// WdHeaderFooterIndex
constexpr int wdHeaderFooterPrimary = 1;
constexpr int wdHeaderFooterFirstPage = 2;
constexpr int wdHeaderFooterEvenPages = 3;

// WdStoryType
constexpr int wdMainTextStory = 1;
constexpr int wdFootnotesStory = 2;
constexpr int wdEndnotesStory = 3;
constexpr int wdCommentsStory = 4;
constexpr int wdTextFrameStory = 5;
// Story numbers do not follow the header and footer index above: for headers, primary (1) is story
// 7, first page (2) is story 10 and even pages (3) is story 6. Convert by a table, not by an
// offset.
constexpr int wdEvenPagesHeaderStory = 6;
constexpr int wdPrimaryHeaderStory = 7;
constexpr int wdEvenPagesFooterStory = 8;
constexpr int wdPrimaryFooterStory = 9;
constexpr int wdFirstPageHeaderStory = 10;
constexpr int wdFirstPageFooterStory = 11;

// WdParagraphAlignment
constexpr int wdAlignParagraphLeft = 0;
constexpr int wdAlignParagraphCenter = 1;
constexpr int wdAlignParagraphRight = 2;
constexpr int wdAlignParagraphJustify = 3;

// WdFindWrap, WdOrganizerObject, WdSaveOptions
constexpr int wdFindStop = 0;
constexpr int wdFindContinue = 1;
constexpr int wdOrganizerObjectStyles = 0;
constexpr int wdDoNotSaveChanges = 0;
constexpr int wdSaveChanges = -1;
// Also non-zero, so a truth test would take it for a wish to save. Application::Quit saves only
// with -1.
constexpr int wdPromptToSaveChanges = -2;

// WdNewDocumentType
constexpr int wdNewBlankDocument = 0;

// Text encodings (msoEncoding) accepted for text files.
constexpr int msoEncodingUTF8 = 65001;
// UTF-16 with the low byte first; the other two are UTF-8 and the Windows Western code page.
constexpr int msoEncodingUnicodeLittleEndian = 1200;
constexpr int msoEncodingWestern = 1252;

// Colours and the "mixed or undefined" value.
constexpr int wdColorAutomatic = -16777216;
// Font::Bold returns this when the range mixes bold and plain text. It is non-zero, so check for
// it before reading the value as on or off.
constexpr int wdUndefined = 9999999;

// WdTocFormat: the table's look; only the template's is written.
constexpr int wdTOCTemplate = 0;
constexpr int wdTOCSimple = 6;

}  // namespace word::wd
