// The enumerations and records every subsystem uses to talk about the
// documents of a project. Enumerations reach the project file as their
// ordinal numbers, so the order of their values never changes.
#pragma once

#include "QnEnumSetU.h"

#include <QList>
#include <QString>

class TQnDoc;

enum class TQnDocType : quint8 {
  dtNormal,
  dtRootDoc,
  dtDraftsFolder,
  dtResearchFolder,
  dtNotesFolder,
  dtInbox,
  dtTrashFolder,
  dtPrjSettings,
  dtNativeCompileOutput,
  dtFolder,
};
constexpr int QnDocTypeCount = 10;

// The type of a stored ordinal; raises EConvertError outside 0..9 (a damaged
// file must not produce a type the code does not know).
TQnDocType QnDocTypeFromOrdinal(int aOrdinal);

// Bit n stands for the type of ordinal n.
using TQnDocTypes = TQnEnumSet<TQnDocType, quint16>;

enum class TQnWorkMode : quint8 { wmUnknown, wmDocumentEdit, wmOutliner, wmCorkBoard, wmMindmap };

// Which properties of a document a change or a search hit concerns.
enum class TQnDocProp : quint8 {
  dpAllProps,
  dpTitle,
  dpNotes,
  dpSynopsis,
  dpStatus,
  dpLabel,
  dpTags,
  dpRefs,
  dpText,
  dpTargetWordCount,
  dpTargetCharCount,
  dpIncludedInOutput,
  dpInsertBreakBefore,
  dpDocType,
};
using TQnDocProps = TQnEnumSet<TQnDocProp, quint16>;

// The break put before a document when documents are compiled into one.
// (The last name keeps its historical spelling; it is part of the interface.)
enum class TQnBreakType : quint8 { btNoBreak, btPageBreak, btSectionBreakNextPage, btSectioinBreakContinuous };
constexpr int QnBreakTypeCount = 4;

// The break of a stored ordinal; anything unknown (or NULL, read as 0) is
// btNoBreak.
TQnBreakType QnBreakTypeFromOrdinal(int aOrdinal);

struct TQnTag {
  qint32 TagId = -1;
  QString TagName;
  // Number of documents carrying the tag; filled when the project's tags are read.
  qint32 DocCount = 0;
};
using TQnTagArray = QList<TQnTag>;

// One hit of a search, or one place to replace.
struct TQnSearchReplaceInfo {
  QString Snippet;  // the hit with its surroundings, the hit wrapped in <b>..</b>
  QString ExactMatchingStr;
  quint16 Idx = 0;  // number of the hit within its content row, from 0
  TQnDocProp MatchDocProp = TQnDocProp::dpText;
  qint32 MatchStart = 0;  // 0-based position in the searched text
  qint32 MatchLen = 0;
  qint32 TermIdx = 0;
  bool ShouldPerformReplace = false;
  QString ReplaceWithStr;
  qint32 PageNum = -1;  // -1 for text without pages
};
using TQnSearchResultArray = QList<TQnSearchReplaceInfo>;

struct TQnCompileOptions {
  TQnDoc* ParentDoc = nullptr;
  bool VisibleDocsOnly = false;
  bool ExplicitlyIncludedOnly = false;
  bool IncludeTitles = false;
  bool ApplyHeadingStyles = false;
  bool GenerateTOC = false;
  bool TOCAtDocEnd = false;
  bool IncludeTexts = false;
};
