/*
 * Holds one open project in memory: the document tree under an invisible root, the tags, the
 * observer list and the link to the project file. The fixed top-level nodes are looked up by type
 * and, for the Inbox and the compile output, created on first request, so those getters can change
 * the tree. Whatever needs new document ids or storage goes through RequireDb, which throws when
 * there is no project file. The iterator at the end walks the observer list in either direction
 * and copes with entries being added or removed by the observers it visits.
 */
#include "QnProjectU.h"

#include "LocalizedConstU.h"
#include "QnAppServicesU.h"
#include "QnJsonTextU.h"
#include "QnModelFilesU.h"
#include "crash/CrashReporter.h"

#include <QJsonArray>


namespace {
const QString kFolderExt = QStringLiteral("folder");
}  // namespace

TQnProject::TQnProject(const QString& aPrjFileName, const QString& aTempWorkingFile, IDocsDbPtr aDb)
    : FRootDoc(new TQnDoc()),
      FFileName(aPrjFileName),
      FWorkingDocFileName(aTempWorkingFile),
      FDb(std::move(aDb)) {
  // One reading of the clock for both, so a new project starts with equal created and modified
  // times.
  const TDateTime now = Now();
  SetCreatedTime(now);
  SetModifiedTime(now);
}

TQnProject::~TQnProject() {
  // An exception that leaves a destructor ends the program, so the whole teardown runs inside the
  // guard.
  qn::RunGuarded(
      [this] {
        Tags.clear();
        FLabelList.Clear();
        FStatusList.Clear();
        // Moved out first: an observer freed here may still call back.
        TQnObserverList observers = std::move(FObservers);
        // A moved-from container has unspecified contents; clearing it ensures that a call coming
        // back during the next line finds no observers.
        FObservers.clear();
        observers.clear();
        // The whole tree goes with the project; each node removes the
        // drag-out copy it made.
        FRootDoc->FreeChildren();
        delete FRootDoc;
        FRootDoc = nullptr;
        // Only a folder this project made, read from the stored value: the
        // getter would make a folder just to delete it.
        if (FMadeTempFolder) qn::model::DeleteFolderTree(FTempFolder);
      },
      QStringLiteral("TQnProject destructor"));
}

// ---------------------------------------------------------------- properties

QString TQnProject::Title() const {
  // Without a stored title, a project in "Novel.ext" is shown as "Novel".
  return FTitle.isEmpty() ? GetProjectFileNameWithoutPathAndExt() : FTitle;
}

QString TQnProject::WorkingDocFileName() const {
  // The check is on the project's file name, not on the value returned, so GetWorkingDocFileExt
  // throws as well for a project without a file name.
  if (FFileName.isEmpty())
    throw Exception(QStringLiteral("FileName is empty when TQnProject.GetWorkingDocFileName was called!"));
  return FWorkingDocFileName;
}

QString TQnProject::TempFolder() {
  if (FTempFolder.isEmpty()) {
    FTempFolder = qn::model::MakePrivateTempFolder();
    // Set only after the folder was made. A path that was already present leaves the flag false,
    // and the destructor then keeps that folder.
    FMadeTempFolder = true;
  }
  return FTempFolder;
}

QString TQnProject::GetProjectFileNameWithoutPathAndExt() const {
  return ChangeFileExt(ExtractFileName(FFileName), QString());
}

QString TQnProject::GetWorkingDocFileExt() const { return ExtractFileExt(WorkingDocFileName()).toLower(); }

IDocsDb& TQnProject::RequireDb() const {
  if (!FDb) throw EInvalidOperation(QStringLiteral("The project has no project file"));
  return *FDb;
}

// ---------------------------------------------------------------- structure

TQnDoc* TQnProject::NewTopLevelFolder(TQnDocType aType, const QString& aTitle, bool aExpanded) {
  // Created with the root as parent but not yet among its children: the caller has to link the
  // result. Until the return the smart pointer owns the node, so a missing project file or a
  // failed id request does not leak it.
  auto doc = std::make_unique<TQnDoc>(FRootDoc);
  doc->SetDocType(aType);
  doc->SetTitle(aTitle);
  doc->SetExt(kFolderExt);
  doc->SetExpanded(aExpanded);
  doc->SetDocId(RequireDb().GetNewDocId());
  return doc.release();
}

TQnDoc* TQnProject::CreateInbox() {
  TQnDoc* inbox = NewTopLevelFolder(TQnDocType::dtInbox, GetLocalizedConst(QStringLiteral("Inbox")), true);
  inbox->SetIsVisible(false);
  FRootDoc->AddChild(inbox, nullptr);
  return inbox;
}

void TQnProject::CreateDefaultProjectStructure() {
  // A tree that already has children is left alone, so a second call adds nothing.
  if (FRootDoc->HasChildren(false)) return;
  TQnDoc* prev = FindTopLevel(TQnDocType::dtInbox);
  if (!prev) prev = CreateInbox();
  struct Folder {
    TQnDocType Type;
    const char* TitleConst;
    bool Expanded;
  };
  static const Folder kFolders[] = {
      {TQnDocType::dtDraftsFolder, "Drafts", true},
      {TQnDocType::dtResearchFolder, "Research", true},
      {TQnDocType::dtNotesFolder, "Notes", true},
      {TQnDocType::dtTrashFolder, "Trash", false},
  };
  for (const Folder& f : kFolders) {
    TQnDoc* folder = NewTopLevelFolder(f.Type, GetLocalizedConst(QString::fromLatin1(f.TitleConst)), f.Expanded);
    // Each folder is linked behind the previous one, which gives the order Inbox, Drafts,
    // Research, Notes, Trash. Nothing is saved here; the nodes exist in memory only.
    prev->AddNextSibling(folder);
    if (f.Type == TQnDocType::dtDraftsFolder) SetLastSelectedDoc(folder);
    prev = folder;
  }
}

TQnDoc* TQnProject::Inbox() {
  if (TQnDoc* inbox = FindTopLevel(TQnDocType::dtInbox)) return inbox;
  // Outside the try block on purpose: if this throws for want of a project file or an id, nothing
  // has been linked yet and there is nothing to undo.
  TQnDoc* inbox = CreateInbox();
  try {
    // One transaction: the new row and the rewritten positions land together.
    IDocsDb& db = RequireDb();
    db.WrapWithTransaction([&] {
      db.SaveNewDoc(inbox, nullptr, false, this, -1);
      db.SaveChildrenStructure(FRootDoc, true);
    });
  } catch (...) {
    // Not saved, so not kept: the next call tries again.
    inbox->ExtractFromTree();
    delete inbox;
    throw;
  }
  return inbox;
}

TQnDoc* TQnProject::NativeCompileOutput() {
  if (TQnDoc* output = FindTopLevel(TQnDocType::dtNativeCompileOutput)) return output;
  // The Trash is the anchor for the new node's position, so without one no node is made and the
  // caller gets null.
  TQnDoc* trash = FindTopLevel(TQnDocType::dtTrashFolder);
  if (!trash) return nullptr;
  auto output = std::make_unique<TQnDoc>(FRootDoc);
  output->SetIsVisible(false);
  output->SetDocType(TQnDocType::dtNativeCompileOutput);
  output->SetDocId(RequireDb().GetNewDocId());
  output->SetTitle(GetLocalizedConst(QStringLiteral("PrjExport")));
  output->SetExt(QnAppServices()->GetMainDocExt(true));
  // Ownership passes to the tree here, hence the release on return. The hidden node is not written
  // to the file by this method.
  trash->AddPrevSibling(output.get());
  return output.release();
}

TQnDoc* TQnProject::GetDraftsFolder() const { return FindTopLevel(TQnDocType::dtDraftsFolder); }

// Only documents of type dtNormal count, so a project holding just its default folders is empty.
bool TQnProject::IsProjectEmpty() const { return !FRootDoc->HasChildOfType(TQnDocType::dtNormal, true); }

// ---------------------------------------------------------------- observers

qsizetype TQnProject::IndexOfObserver(const IQnProjectObserver* aObserver) const {
  // Compares what QnSenderOf gives for both sides, not the raw pointers: the list holds
  // IQnInterface pointers, and pointers to different bases of one object can have different
  // addresses.
  const void* wanted = QnSenderOf(aObserver);
  for (qsizetype i = 0; i < qsizetype(FObservers.size()); ++i)
    if (FObservers[size_t(i)] && QnSenderOf(FObservers[size_t(i)].get()) == wanted) return i;
  return -1;
}

void TQnProject::RegisterObserver(const std::shared_ptr<IQnProjectObserver>& aObserver) {
  // Null and already registered observers are ignored, so an observer is listed once and told once
  // per registration.
  if (!aObserver || IndexOfObserver(aObserver.get()) >= 0) return;
  FObservers.push_back(aObserver);
  aObserver->OnRegisteredAsProjectObserver(this);
}

void TQnProject::UnregisterObserver(IQnProjectObserver* aObserver) {
  if (!aObserver) return;
  const qsizetype i = IndexOfObserver(aObserver);
  if (i < 0) return;
  // Kept alive until it has been told, even when the list held the last reference.
  const std::shared_ptr<IQnInterface> entry = FObservers[size_t(i)];
  // Removed before it is told, so the observer no longer finds itself in the list during the
  // callback.
  FObservers.erase(FObservers.begin() + i);
  aObserver->OnUnregisteredAsProjectObserver(this);
}

// ---------------------------------------------------------------- questions

bool TQnProject::TagExists(const QString& aTagName) const {
  // Case is ignored: with "Draft" present, "draft" counts as existing.
  for (const TQnTag& t : Tags)
    if (t.TagName.compare(aTagName, Qt::CaseInsensitive) == 0) return true;
  return false;
}

TQnTag TQnProject::GetTagById(qint32 aTagId) const {
  for (const TQnTag& t : Tags)
    if (t.TagId == aTagId) return t;
  // An unknown id gives a default-constructed tag, not an error.
  return TQnTag{};
}

bool TQnProject::IsAnyDocSelected(const TQnDocList& aDocs) const {
  return LastSelectedDoc() && aDocs.Contains(LastSelectedDoc());
}

bool TQnProject::IsAnyChildDocSelected(const TQnDoc* aParent) const {
  return LastSelectedDoc() && LastSelectedDoc()->IsChildOf(aParent, true);
}

void TQnProject::SaveLastMainTextSelectionInfo() {
  // A selection outside the main text, or one not set (SelStart -1), leaves the last remembered
  // main-text selection as it was.
  if (CurrMSWordSelectionInfo.SelStart >= 0 && CurrMSWordSelectionInfo.StoryType == 1)
    SetLastMainTextSelectionInfo({1, CurrMSWordSelectionInfo.SelStart, CurrMSWordSelectionInfo.SelEnd});
}

void TQnProject::UpdateProjectModifiedTime(const TQnDoc* aDoc) {
  // The project's time only moves forward; an older document or null changes nothing.
  if (aDoc && aDoc->ModifiedTime() > ModifiedTime()) SetModifiedTime(aDoc->ModifiedTime());
}

std::optional<QJsonObject> TQnProject::GetPrjMetaDataAsJSON(bool aCreateIfEmpty) {
  QString text = PrjMetaData();
  std::optional<QJsonObject> obj = qn::model::JsonObjectFromText(text, aCreateIfEmpty);
  // The helper may rewrite the text it is given, so the stored metadata is replaced only when it
  // really differs.
  if (text != PrjMetaData()) SetPrjMetaData(text);
  return obj;
}

QJsonObject TQnProject::ToJsonObject() const {
  // A missing document is written as -1. Both branches are double, the type in which QJsonValue
  // keeps fractional numbers.
  const auto docId = [](const TQnDoc* d) { return d ? double(d->DocId()) : -1.0; };
  QJsonArray tags;
  for (const TQnTag& t : Tags)
    tags.append(QJsonObject{{QStringLiteral("TagId"), t.TagId},
                            {QStringLiteral("TagName"), t.TagName},
                            {QStringLiteral("DocCount"), t.DocCount}});
  return QJsonObject{
      {QStringLiteral("Title"), Title()},
      {QStringLiteral("Notes"), Notes()},
      {QStringLiteral("CreatedTime"), CreatedTime()},
      {QStringLiteral("LastClosedTime"), LastClosedTime()},
      {QStringLiteral("ModifiedTime"), ModifiedTime()},
      {QStringLiteral("Deadline"), Deadline()},
      {QStringLiteral("LastTopMostDoc"), docId(LastTopMostDoc())},
      {QStringLiteral("LastSelectedDoc"), docId(LastSelectedDoc())},
      {QStringLiteral("FileName"), FileName()},
      {QStringLiteral("IsReadonly"), IsReadonly()},
      {QStringLiteral("ContentModifiedInThisSession"), ContentModifiedInThisSession()},
      {QStringLiteral("LastActiveTab"), int(LastActiveTab())},
      {QStringLiteral("StatusListUpdateCount"), StatusListUpdateCount()},
      {QStringLiteral("PrjMetaData"), PrjMetaData()},
      {QStringLiteral("Tags"), tags},
  };
}

QString TQnProject::ToJson() const { return qn::model::JsonObjectToText(ToJsonObject()); }

// ---------------------------------------------------------------- TQnPrjObserverIterator

TQnPrjObserverIterator::TQnPrjObserverIterator(TQnProject* aPrj) : FList(aPrj->Observers()) {}

void TQnPrjObserverIterator::Reset(bool aToEnd) {
  // Position -1 stands before the first entry and the list size behind the last, so Next starts
  // from the one and Prev from the other.
  FPos = aToEnd ? qsizetype(FList.size()) : -1;
  FCurrent = nullptr;
}

// Finds where the current entry is now, trying the remembered position first. In A, B, C with B
// current, removing A moves B from 1 to 0, and the search returns 0. The result is -1 when there
// is no current entry or it has left the list.
qsizetype TQnPrjObserverIterator::Resync() const {
  if (!FCurrent) return -1;
  const auto n = qsizetype(FList.size());
  if (FPos >= 0 && FPos < n && FList[size_t(FPos)].get() == FCurrent) return FPos;
  for (qsizetype i = 0; i < n; ++i)
    if (FList[size_t(i)].get() == FCurrent) return i;
  return -1;
}

bool TQnPrjObserverIterator::Next() {
  qsizetype i;
  if (!FCurrent && FPos < 0) {
    i = 0;
  } else {
    const qsizetype at = Resync();
    // A removed current entry: the next one has moved into its place.
    i = at >= 0 ? at + 1 : FPos;
  }
  for (const auto n = qsizetype(FList.size()); i < n; ++i) {
    // Entries that do not implement IQnProjectObserver are passed over.
    if (std::dynamic_pointer_cast<IQnProjectObserver>(FList[size_t(i)])) {
      FPos = i;
      FCurrent = FList[size_t(i)].get();
      return true;
    }
  }
  // Parked behind the last entry, so a following Prev starts again from the end.
  FPos = qsizetype(FList.size());
  FCurrent = nullptr;
  return false;
}

bool TQnPrjObserverIterator::Prev() {
  const auto n = qsizetype(FList.size());
  qsizetype i;
  if (!FCurrent && FPos >= n) {
    i = n - 1;
  } else {
    const qsizetype at = Resync();
    // When the current entry was removed, the one before its old position is next: with B gone
    // from A, B, C, position 1 leads to A at 0.
    i = (at >= 0 ? at : FPos) - 1;
  }
  // Limited to the last index because the list may have shrunk by more than the current entry.
  // Leaving position 4 with two entries left gives 3, which becomes 1.
  for (i = qMin(i, n - 1); i >= 0; --i) {
    if (std::dynamic_pointer_cast<IQnProjectObserver>(FList[size_t(i)])) {
      FPos = i;
      FCurrent = FList[size_t(i)].get();
      return true;
    }
  }
  FPos = -1;
  FCurrent = nullptr;
  return false;
}

std::shared_ptr<IQnProjectObserver> TQnPrjObserverIterator::CurrentItem() const {
  // Looked up afresh on each call, so an entry unregistered since the last step gives null instead
  // of its neighbour.
  const qsizetype at = Resync();
  return at >= 0 ? std::dynamic_pointer_cast<IQnProjectObserver>(FList[size_t(at)]) : nullptr;
}
