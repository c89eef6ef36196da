/*
 * Gives tab windows their shared life cycle: two-phase creation, following the project's document
 * selection, and loading and storing content. Calls from the project arrive through the forwarder
 * and act on the current project and document. The kind descriptor answers what can be shown,
 * while virtual methods supply the stream format, caption and icon. The defaults mostly decline,
 * so a kind becomes able to load or save only by overriding them.
 */
#include "TabWindowBaseForm.h"

#include "AppContextU.h"
#include "QnDocU.h"
#include "QnDocsDbIntfU.h"
#include "QnProjectObserverRefU.h"
#include "QnProjectU.h"
#include "SysUtilsU.h"

#include <QBuffer>

// FKind starts as the base kind so that it is never null; Create replaces it with the real one.
TfrmTabWindowBase::TfrmTabWindowBase(QWidget* aOwner, std::shared_ptr<IProjectMainWindow> AMainWin)
    : TfrmEmbededBase(aOwner, std::move(AMainWin)), FKind(TabWindowKindOf<TfrmTabWindowBase>()) {
  setObjectName(QStringLiteral("frmTabWindowBase"));
}

TfrmTabWindowBase::~TfrmTabWindowBase() {
  // The forwarder is shared and may outlive the window, so it must stop pointing here first. It is
  // null when Create did not get as far as making it.
  if (FObserverRef) FObserverRef->Detach();
}

TfrmTabWindowBase* TfrmTabWindowBase::Create(TfrmTabWindowBaseClass aClass, QWidget* aOwner,
                                             std::shared_ptr<IProjectMainWindow> AMainWin, QWidget* aParent,
                                             TQnProject* aPrj, int aUidInDb, TQnDoc* aDoc, int aTag,
                                             bool aIsPermanentTab) {
  if (!aClass) aClass = TabWindowKindOf<TfrmTabWindowBase>();
  TfrmTabWindowBase* window = aClass->Construct(aOwner, std::move(AMainWin));
  try {
    // Must come before the observer name is asked for, since that name is built from FKind's class
    // name.
    window->FKind = aClass;
    window->FObserverRef = std::make_shared<TQnProjectObserverRef>(window, window->GetProjectObserverName());
    window->Init(aParent, aPrj, aUidInDb, aDoc, aTag, aIsPermanentTab);
  } catch (...) {
    // The caller never receives the pointer when set-up raises, so the window has to be freed
    // here, which also detaches the forwarder.
    delete window;
    throw;
  }
  return window;
}

void TfrmTabWindowBase::Init(QWidget* aParent, TQnProject* aPrj, int aUidInDb, TQnDoc* aDoc, int aTag,
                             bool aIsPermanentTab) {
  // Checked first because FillParent dereferences the parent.
  if (!aParent) throw Exception(QStringLiteral("Cannot pass null aParent to TfrmTabWindowBase.Create"));
  FProject = aPrj;
  FCurrDoc = aDoc;
  FIsPermanentTab = aIsPermanentTab;
  FillParent(aParent);
  hide();
  // Runs after project, document and parent are in place, so an override may rely on them. The
  // font size follows last and can reach controls the override has made.
  InitializeTabWindow(aParent, aPrj, aUidInDb, aDoc, aTag);
  const TZuUIScaleHelper* scale = GetAppContext()->UIScaleHelper();
  // Without a scale helper the base size is passed as both old and new size, with factor 1.
  UpdateFontSize(TAppContext::cBaseFontSizePt, scale ? scale->ScaledFontSizeInPoint() : TAppContext::cBaseFontSizePt,
                 scale ? scale->UserCustomScale() : 1);
}

void TfrmTabWindowBase::FillParent(QWidget* aParent) {
  // The embedded base follows its owner's size; a parent other than the
  // owner takes the owner's place.
  if (QWidget* owner = parentWidget(); owner != aParent) {
    // The filter moves along with the parent; left on the old owner, this window would go on
    // receiving that widget's events.
    if (owner) owner->removeEventFilter(this);
    setParent(aParent);
    aParent->installEventFilter(this);
  }
  // The event filter only sees later events, so the present size is taken over directly.
  setGeometry(aParent->rect());
}

// The base kind accepts no document, so AfterDocSelected does nothing for it.
bool TfrmTabWindowBase::SupportsDoc(TQnProject*, TQnDoc*, TQnSelectorType) { return false; }

// Null for a window that was constructed without Create.
std::shared_ptr<IQnProjectObserver> TfrmTabWindowBase::ProjectObserver() const { return FObserverRef; }

// ---------------------------------------------------------------- the project's calls

void TfrmTabWindowBase::AfterProjectLoaded(TQnProject*) {}
void TfrmTabWindowBase::AfterDocTrashed(TQnDoc*) {}
void TfrmTabWindowBase::AfterProjectSelectionChanged(TQnDocList*) {}
void TfrmTabWindowBase::AfterDocMoved(TQnDoc*, TQnDoc*, TQnDoc*, TQnDoc*, TQnDoc*) {}
void TfrmTabWindowBase::AfterNewDocInserted(TQnSender, TQnDoc*) {}

void TfrmTabWindowBase::AfterDocSelected(TQnDoc* aDoc, TQnSelectorType aSelector) {
  if (!MainWin() || !aDoc || !FProject || !MainWin()->IsTabWindowActive(this)) return;
  // The rule comes from the kind descriptor, not from a virtual call, and may be unset; a kind
  // without a rule takes no document.
  if (!FKind->SupportsDoc || !FKind->SupportsDoc(FProject, aDoc, aSelector)) return;
  QWidget* other = MainWin()->GetTabWindowByDoc(aDoc);
  // A tab that already shows aDoc loads it again. FCurrDoc changes only after a successful load,
  // so after a failed one later saves still go to the previous document.
  if ((!other || other == this) && LoadDocFromDb(aDoc)) {
    FCurrDoc = aDoc;
    UpdateAssociatedTabCaption();
  }
}

void TfrmTabWindowBase::AfterInboxUpdated(TQnProject*) {}
void TfrmTabWindowBase::AfterProjectClosed(TQnProject*, bool) {}
void TfrmTabWindowBase::OnSelectSearchResultOrReplace(TQnDoc*, const TQnSearchReplaceInfo&) {}
void TfrmTabWindowBase::BeforeCloseProject(bool&) {}

void TfrmTabWindowBase::BeforeDocDeleted(TQnDoc* aDoc, bool& aCancel) {
  // Only ever sets aCancel, never clears it, so a veto by another observer stands.
  if (aDoc && aDoc == FCurrDoc) aCancel = true;
}

void TfrmTabWindowBase::BeforeSavingToDb(bool) {
  // Depends on the kind's IsModified; the base answers false and so stores nothing here.
  if (FCurrDoc && FProject && IsModified()) SaveDocToDb(false);
}

void TfrmTabWindowBase::AfterProjectFiltered(TQnProject*, const QString&) {}

QString TfrmTabWindowBase::GetProjectObserverName() {
  return Format(QStringLiteral("%s.%d"), {FKind->ClassName, qint64(reinterpret_cast<quintptr>(this))});
}

void TfrmTabWindowBase::OnRegisteredAsProjectObserver(TQnProject*) {}
void TfrmTabWindowBase::OnUnregisteredAsProjectObserver(TQnProject*) {}

// ---------------------------------------------------------------- 17-33

bool TfrmTabWindowBase::LoadDocFromDb(TQnDoc* aDoc) {
  if (!aDoc || !FProject) return false;
  QBuffer stream;
  if (!FProject->RequireDb().ReadDocContentToStream(aDoc->DocId(), stream)) return false;
  // The result is the kind's own: the base LoadDocFromStream returns false, so stored content
  // alone does not make a load succeed.
  return LoadDocFromStream(aDoc, stream);
}

bool TfrmTabWindowBase::LoadDocFromStream(TQnDoc*, QIODevice&) { return false; }
bool TfrmTabWindowBase::SaveDocToStream(TQnDoc*, QIODevice&, bool) { return false; }
bool TfrmTabWindowBase::IsModified() { return false; }

bool TfrmTabWindowBase::ActivateTab() {
  show();
  return true;
}

void TfrmTabWindowBase::DeactivateTab() { hide(); }
int TfrmTabWindowBase::GetImageIndex() { return -1; }
TQnWorkMode TfrmTabWindowBase::GetSupportedWorkMode() { return TQnWorkMode::wmUnknown; }

QString TfrmTabWindowBase::GetTabCaption() { return FCurrDoc ? FCurrDoc->TitleAndExt() : FKind->ClassName; }

void TfrmTabWindowBase::InitializeTabWindow(QWidget*, TQnProject*, int, TQnDoc*, int) {}
void TfrmTabWindowBase::SaveTabSettings(IDocsDb*, int) {}
bool TfrmTabWindowBase::SupportsWorkMode(TQnWorkMode) { return false; }
bool TfrmTabWindowBase::TabStateCanBeSaved() { return false; }
void TfrmTabWindowBase::EndAllVclTextEditors() {}
bool TfrmTabWindowBase::IsAnyFileTabWindow() { return false; }

// ---------------------------------------------------------------- static operations

void TfrmTabWindowBase::SaveDocToDb(bool aForce) {
  if (!FCurrDoc || !FProject) return;
  // Held in a local so that the whole save works on one document, even if FCurrDoc changes during
  // the calls.
  TQnDoc* doc = FCurrDoc;
  QBuffer stream;
  stream.open(QIODevice::ReadWrite);
  // The content is produced before the transaction starts, so a kind that declines leaves the
  // database untouched.
  if (!SaveDocToStream(doc, stream, aForce)) return;
  IDocsDb& db = FProject->RequireDb();
  db.WrapWithTransaction([&] {
    db.SaveDocTextProperties(doc, false);
    // Writing left the position at the end of the buffer; without the rewind the store would find
    // nothing to read.
    stream.seek(0);
    // No row written (the document's row is gone) is a failure too: the
    // text written above must not stay without its content.
    if (!db.SaveDocContentFromStream(doc->DocId(), stream))
      throw Exception(Format(QStringLiteral("The content of \"%s\" (document %d) was not stored."),
                             {doc->TitleAndExt(), doc->DocId()}));
    // Reached only once the content is stored, so a failed save does not mark the project as
    // modified.
    FProject->UpdateProjectModifiedTime(doc);
    FProject->SetContentModifiedInThisSession(true);
  });
}

void TfrmTabWindowBase::UpdateAssociatedTabCaption() {
  if (!MainWin()) return;
  const int index = MainWin()->GetTabIndxByTabWindow(this);
  if (index >= 0) MainWin()->SetTabCaption(index, GetTabCaption());
}

void TfrmTabWindowBase::UpdateRelatedTabIcon() {
  if (!MainWin()) return;
  const int index = MainWin()->GetTabIndxByTabWindow(this);
  // GetImageIndex may be -1, which is passed on to mean no icon.
  if (index >= 0) MainWin()->SetTabIcon(index, GetImageIndex());
}

void TfrmTabWindowBase::ShiftPositionIfReplaceTextIsLongerThanMatchingText(
    TQnDoc* aDoc, const TQnSearchReplaceInfo& aSearchResultInfo) {
  // Replacing "cat" by "horse" gives 5 - 3 = 2. A shorter text gives a negative shift, which is
  // applied too; equal lengths need no update. Counting starts at Idx + 1 because the replaced hit
  // itself keeps its start.
  const qsizetype shift = aSearchResultInfo.ReplaceWithStr.size() - aSearchResultInfo.ExactMatchingStr.size();
  if (aDoc && shift != 0) aDoc->UpdateSearchResultsMatchingPositions(aSearchResultInfo.Idx + 1, qint32(shift));
}
