// TQnDoc: texts, metadata JSON, the drag-out copy, copying properties and
// the synopsis taken from the text.
#include "QnDocU.h"

#include "LocalizedConstU.h"
#include "QnDocFieldsU.h"
#include "QnJsonTextU.h"
#include "QnModelFilesU.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

// Derives display strings and JSON from a node's stored values and copies those values between
// nodes. The tree texts follow the parent, child and sibling links anew on each call, and the
// metadata methods hand DocMetaData to the JSON helpers each time, so that string stays the only
// store and no parsed object is kept. The drag-out paths are made on first request and then kept
// in the node, where the destructor finds them. A bad document type ordinal raises, while a bad
// break ordinal falls back to no break.
TQnDocType QnDocTypeFromOrdinal(int aOrdinal) {
  // The range test precedes the cast because the enumeration is one byte wide: 256 would otherwise
  // wrap to 0 and pass as dtNormal.
  if (aOrdinal < 0 || aOrdinal >= QnDocTypeCount)
    throw EConvertError(QStringLiteral("Unknown document type: ") + QString::number(aOrdinal));
  return TQnDocType(aOrdinal);
}

TQnBreakType QnBreakTypeFromOrdinal(int aOrdinal) {
  if (aOrdinal < 0 || aOrdinal >= QnBreakTypeCount) return TQnBreakType::btNoBreak;
  return TQnBreakType(aOrdinal);
}

// ---------------------------------------------------------------- texts

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The text follows the application's default locale, so it suits display but not storage or
// comparison.
QString LocaleDateTime(TDateTime aValue) {
  return QLocale().toString(DateTimeToQDateTime(aValue), QLocale::ShortFormat);
}

QString TitleOr(const TQnDoc* aDoc, const char* aMissing) {
  return aDoc ? aDoc->Title() : QString::fromLatin1(aMissing);
}
}  // namespace

QString TQnDoc::CreatedTimeAsString() const { return LocaleDateTime(CreatedTime()); }

QString TQnDoc::ModifiedTimeTimeAsString() const { return LocaleDateTime(ModifiedTime()); }

QString TQnDoc::GetBreakTypeName() const {
  switch (InsertBreakBefore()) {
    case TQnBreakType::btPageBreak:
      return GetLocalizedConst(QStringLiteral("PageBreak"));
    case TQnBreakType::btSectionBreakNextPage:
      return GetLocalizedConst(QStringLiteral("SecBrNextPg"));
    case TQnBreakType::btSectioinBreakContinuous:
      return GetLocalizedConst(QStringLiteral("SecBrContinuous"));
    // btNoBreak lands here too.
    default:
      return GetLocalizedConst(QStringLiteral("NoBreak"));
  }
}

QString TQnDoc::GetNumberingStr(bool /*aCalcFromParent*/, bool aVisibleOnly, const QString& aSeparator) const {
  QStringList parts;
  // The walk stops at the node without a parent, which adds no number, so the root itself gives an
  // empty string. The third child of the root's second child has Idx 2 and 1 on the way up and
  // gives "2.3". With aVisibleOnly a hidden node shares the number of the next visible sibling.
  for (const TQnDoc* n = this; n->FParent; n = n->FParent)
    parts.prepend(QString::number((aVisibleOnly ? n->VisibleIdx() : n->Idx()) + 1));
  return parts.join(aSeparator);
}

QString TQnDoc::GetReadableChildrenStruct() const {
  QString result;
  // Each title is followed by its own descendants through recursion. The indent counts levels from
  // the root, not from the node asked, so nested calls need no depth argument.
  for (const TQnDoc* c = FFirstChild; c; c = c->FNextSibling)
    result += QString(4 * c->GetLevel(), QLatin1Char(' ')) + c->Title() + kCrLf + c->GetReadableChildrenStruct();
  return result;
}

QString TQnDoc::GetReadableRelations() const {
  return QStringLiteral("SELF: ") + Title() + kCrLf + QStringLiteral("Parent: ") + TitleOr(FParent, "<NO PARENT>") +
         kCrLf + QStringLiteral("Prev Sibling: ") + TitleOr(FPrevSibling, "<NO PrevSibling>") + kCrLf +
         QStringLiteral("Next Sibling: ") + TitleOr(FNextSibling, "<NO NextSibling>") + kCrLf;
}

QJsonObject TQnDoc::ToJsonObject() const {
  QJsonObject obj;
  // The field table drives the scalar members; tags are a list of records and are added by hand
  // below, as an empty array when there are none.
  for (const TQnDocField& f : QnDocFields()) obj.insert(QLatin1String(f.Name), QJsonValue::fromVariant(f.Get(*this)));
  QJsonArray tags;
  for (const TQnTag& t : Tags())
    tags.append(QJsonObject{{QStringLiteral("TagId"), t.TagId},
                            {QStringLiteral("TagName"), t.TagName},
                            {QStringLiteral("DocCount"), t.DocCount}});
  obj.insert(QStringLiteral("Tags"), tags);
  return obj;
}

QString TQnDoc::ToJson() const { return qn::model::JsonObjectToText(ToJsonObject()); }

// ---------------------------------------------------------------- metadata JSON

std::optional<QJsonObject> TQnDoc::GetDocMetaDataAsJSON(bool aCreateIfEmpty) {
  QString text = DocMetaData();
  std::optional<QJsonObject> obj = qn::model::JsonObjectFromText(text, aCreateIfEmpty);
  // The helper works on a local copy and may replace it, as when an empty object is created.
  // Writing back only a changed text is why this getter is not const.
  if (text != DocMetaData()) SetDocMetaData(text);
  return obj;
}

// Replaces the whole text. To change one member, take the object from GetDocMetaDataAsJSON, edit
// it and pass all of it back; members left out are lost.
void TQnDoc::SaveJSONAsDocMetaData(const QJsonObject& aJson) {
  SetDocMetaData(qn::model::JsonObjectToText(aJson));
}

QString TQnDoc::MetaDataMemberAsJSONString(const QString& aName) const {
  return qn::model::JsonMemberText(DocMetaData(), aName);
}

QString TQnDoc::GetHeadersAsJSONString() const { return MetaDataMemberAsJSONString(QStringLiteral("Headers")); }

QString TQnDoc::GetFootersAsJSONString() const { return MetaDataMemberAsJSONString(QStringLiteral("Footers")); }

bool TQnDoc::HeadersAreSameWith(const TQnDoc* aDoc) const {
  const QString own = GetHeadersAsJSONString();
  // An empty header text never counts as a match, so two documents that both yield one are
  // reported as different.
  return aDoc && !own.isEmpty() && own == aDoc->GetHeadersAsJSONString();
}

bool TQnDoc::FootersAreSameWith(const TQnDoc* aDoc) const {
  const QString own = GetFootersAsJSONString();
  return aDoc && !own.isEmpty() && own == aDoc->GetFootersAsJSONString();
}

QJsonValue TQnDoc::GetWordDocSectionsInfoAsJSON() {
  // Passing true guarantees an object to dereference. The price is that DocMetaData may become
  // "{}" through a mere question.
  return GetDocMetaDataAsJSON(true)->value(QStringLiteral("Sections"));
}

// ---------------------------------------------------------------- drag-out copy

QString TQnDoc::DraggingFileFolder() {
  if (FDraggingFileFolder.isEmpty()) {
    FDraggingFileFolder = qn::model::MakePrivateTempFolder();
    // Tells the destructor that the folder is this node's to delete.
    FMadeDraggingFileFolder = true;
  }
  return FDraggingFileFolder;
}

QString TQnDoc::DraggingFile() {
  // The name is fixed at the first call: a later change of Title or Ext does not alter the path.
  if (FDraggingFile.isEmpty())
    FDraggingFile =
        qn::model::UniqueFileInFolder(DraggingFileFolder(), qn::model::SafeDocFileName(Title(), Ext()));
  return FDraggingFile;
}

bool TQnDoc::IsDraggingFileAvailable() const {
  // Reads the stored path, since DraggingFile() would make a folder just to answer no.
  return !FDraggingFile.isEmpty() && QFileInfo::exists(FDraggingFile);
}

// ---------------------------------------------------------------- other

bool TQnDoc::AssignDocProps(const TQnDoc* aSrc) {
  // aSrc must not be null. DocId, the tree links, the visible flag, the drag-out paths and the
  // stored state remain this node's own.
  SetAuthor(aSrc->Author());
  SetBytes(aSrc->Bytes());
  SetCardXPos(aSrc->CardXPos());
  SetCardYPos(aSrc->CardYPos());
  FCharCount = aSrc->CharCount();
  SetCorkboardFreeformMode(aSrc->CorkboardFreeformMode());
  SetCreatedTime(aSrc->CreatedTime());
  SetDocLastSelectionEnd(aSrc->DocLastSelectionEnd());
  SetDocLastSelectionStart(aSrc->DocLastSelectionStart());
  SetDocLastTopLine(aSrc->DocLastTopLine());
  SetDocLastZoom(aSrc->DocLastZoom());
  SetDocMetaData(aSrc->DocMetaData());
  FDocType = aSrc->DocType();  // without the setter's rule
  // Bypassing the setter also bypasses its notice to the parent. It is needed because a childless
  // Inbox counts as hidden, so a new type can shift the visible positions of later siblings.
  VisibilityChanged();
  SetEndDate(aSrc->EndDate());
  // Written to the field, because the setter would change the top-level ancestor and with it every
  // node of that folder.
  FEntireTopLevelFolderShareStyles = aSrc->EntireTopLevelFolderShareStyles();
  SetExpanded(aSrc->Expanded());
  SetExt(aSrc->Ext());
  SetIncludedInOutput(aSrc->IncludedInOutput());
  SetInsertBreakBefore(aSrc->InsertBreakBefore());
  SetInternalDocVer(aSrc->InternalDocVer());
  SetLabelId(aSrc->LabelId());
  SetLineBreakBeforeCard(aSrc->LineBreakBeforeCard());
  SetLineCount(aSrc->LineCount());
  SetNotes(aSrc->Notes());
  SetPageCount(aSrc->PageCount());
  SetParagraphCount(aSrc->ParagraphCount());
  SetStartDate(aSrc->StartDate());
  SetStatusId(aSrc->StatusId());
  SetSynopsis(aSrc->Synopsis());
  // The source's own targets: a folder's derived totals copied as its own
  // target would freeze them.
  FTargetWordCount = aSrc->OwnTargetWordCount();
  FTargetCharCount = aSrc->OwnTargetCharCount();
  SetTargetPageCount(aSrc->TargetPageCount());
  SetTitle(aSrc->Title());
  FTemplateFile = aSrc->OwnTemplateFile();
  FWordCount = aSrc->WordCount();
  SetText(aSrc->Text());
  SetCardBkImgName(aSrc->CardBkImgName());
  SetTags(aSrc->Tags());
  SetModifiedTime(aSrc->CreatedTime());
  SetEverLoadedInEditor(false);
  return true;
}

void TQnDoc::ExtractSynopsisFromText() {
  if (!Synopsis().trimmed().isEmpty()) return;
  // The cut comes before the trim, so leading blanks count: ten of them leave at most 190
  // characters.
  QString s = Text().left(200).trimmed();
  s.remove(QLatin1Char('\n'));
  s.remove(QLatin1Char('\r'));
  if (s.size() >= 200) s += QStringLiteral("...");
  SetSynopsis(s);
}
