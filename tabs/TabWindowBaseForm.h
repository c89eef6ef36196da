// TfrmTabWindowBase: the base of every tab window, the form on one page of
// a Word window's tab strip that shows one project document (or a start
// page). It observes its project, reads its document's stored content from
// the project file and writes it back, and reaches the strip, the panes and
// the Word window cover only through the project main window.
//
// A window is made in two phases, because a constructor cannot reach the
// overrides of the class being made: the kind's Construct makes the object,
// then Init sets it up and calls InitializeTabWindow and UpdateFontSize,
// which then reach the kind's own. Create runs both.
//
// The project holds its observers by shared reference while Qt owns the
// widgets, so the window is never registered itself: it hands out a
// forwarder (ProjectObserver) that the strip registers and that the window
// cuts off when it is destroyed. The window passes that forwarder as the
// caller of the project operator's walks.
//
// The window does not own its project or document. Main thread only.
#pragma once

#include "EmbededBaseForm.h"
#include "ProjectMainWindowIntfU.h"
#include "QnDocTypesU.h"
#include "QnProjectObserverU.h"
#include "TabWindowKindU.h"

#include <memory>

class IDocsDb;
class QIODevice;
class TQnProjectObserverRef;

class TfrmTabWindowBase : public TfrmEmbededBase, public IQnProjectObserver, public ITabWindowTextEditors {
  Q_OBJECT
public:
  // The first phase only; use Create.
  TfrmTabWindowBase(QWidget* aOwner, std::shared_ptr<IProjectMainWindow> AMainWin);
  // Cuts the forwarder off: a project that still holds it calls nothing.
  ~TfrmTabWindowBase() override;

  // Makes a window of aClass (nil: of this base class) and sets it up:
  // project, document and permanence taken, hidden, filling aParent, then
  // InitializeTabWindow and UpdateFontSize with base size 9 and the
  // application context's scale. A nil aParent raises "Cannot pass null
  // aParent to TfrmTabWindowBase.Create"; a window whose set-up raised is
  // freed before the exception goes on. aUidInDb: the tab's row in the
  // project file's tab list (-1 for a new tab); aTag: a kind's own flag.
  static TfrmTabWindowBase* Create(TfrmTabWindowBaseClass aClass, QWidget* aOwner,
                                   std::shared_ptr<IProjectMainWindow> AMainWin, QWidget* aParent, TQnProject* aPrj,
                                   int aUidInDb, TQnDoc* aDoc, int aTag, bool aIsPermanentTab);

  // The class functions of the kind descriptor (TabWindowKindOf); a kind
  // redeclares those it answers differently.
  static QString ClassName() { return QStringLiteral("TfrmTabWindowBase"); }
  static bool TabAllowVisible() { return true; }
  static bool SupportsDoc(TQnProject* aPrj, TQnDoc* aDoc, TQnSelectorType aDocSelector);

  // The kind this window was made as.
  TfrmTabWindowBaseClass Kind() const { return FKind; }
  TQnProject* Project() const { return FProject; }
  TQnDoc* CurrDoc() const { return FCurrDoc; }
  void SetCurrDoc(TQnDoc* aDoc) { FCurrDoc = aDoc; }
  // A permanent tab keeps its kind when another document is selected.
  bool IsPermanentTab() const { return FIsPermanentTab; }
  void SetIsPermanentTab(bool aValue) { FIsPermanentTab = aValue; }
  // What the strip registers with the project for this window.
  std::shared_ptr<IQnProjectObserver> ProjectObserver() const;

  // ------------------------------------------------------------ 1-16: the project's calls
  // Empty in the base, except AfterDocSelected, BeforeDocDeleted,
  // BeforeSavingToDb and GetProjectObserverName.
  void AfterProjectLoaded(TQnProject* aPrj) override;
  void AfterDocTrashed(TQnDoc* aDoc) override;
  void AfterProjectSelectionChanged(TQnDocList* aList) override;
  void AfterDocMoved(TQnDoc* aDoc, TQnDoc* aNewParent, TQnDoc* aOldParent, TQnDoc* aNewPrevSibling,
                     TQnDoc* aOldPrevSibling) override;
  void AfterNewDocInserted(TQnSender aSender, TQnDoc* aNewDoc) override;
  // The active tab takes aDoc when its kind shows it and no other tab
  // does: loaded from the project file, then its caption updated. A
  // document without content leaves the tab as it was.
  void AfterDocSelected(TQnDoc* aDoc, TQnSelectorType aSelector) override;
  void AfterInboxUpdated(TQnProject* aPrj) override;
  void AfterProjectClosed(TQnProject* aPrj, bool aIsReopening) override;
  void OnSelectSearchResultOrReplace(TQnDoc* aDoc, const TQnSearchReplaceInfo& aSearchResultInfo) override;
  void BeforeCloseProject(bool& aCancel) override;
  // Keeps the document this window shows: deleting it would leave the
  // window pointing at freed memory.
  void BeforeDocDeleted(TQnDoc* aDoc, bool& aCancel) override;
  // Stores the document when the window has changes.
  void BeforeSavingToDb(bool aIsClosingPrj) override;
  void AfterProjectFiltered(TQnProject* aPrj, const QString& aFilterStr) override;
  // "%s.%d": the class name and the object's address, unique per live window.
  QString GetProjectObserverName() override;
  void OnRegisteredAsProjectObserver(TQnProject* aPrj) override;
  void OnUnregisteredAsProjectObserver(TQnProject* aPrj) override;

  // ------------------------------------------------------------ 17-33
  // Reads aDoc's stored content and hands it to LoadDocFromStream; false
  // without content.
  virtual bool LoadDocFromDb(TQnDoc* aDoc);                                    // 17
  virtual bool LoadDocFromStream(TQnDoc* aDoc, QIODevice& aStream);            // 18: false
  virtual bool SaveDocToStream(TQnDoc* aDoc, QIODevice& aStream, bool aForce);  // 19: false
  virtual bool IsModified();                                                  // 20: false
  virtual bool ActivateTab();                                                 // 21: shows the form; true
  virtual void DeactivateTab();                                               // 22: hides the form
  virtual int GetImageIndex();                                                // 23: -1, no icon
  virtual TQnWorkMode GetSupportedWorkMode();                                 // 24: wmUnknown
  // CurrDoc's title with its extension; without a document the class name.
  virtual QString GetTabCaption();                                            // 25
  virtual void InitializeTabWindow(QWidget* aParent, TQnProject* aPrj, int aUidInDb, TQnDoc* aDoc,
                                   int aTag);                                 // 26: nothing
  virtual void SaveTabSettings(IDocsDb* aDb, int aTabUID);                    // 27: nothing
  // 28 TabAllowVisible and 29 SupportsDoc are the class functions above.
  virtual bool SupportsWorkMode(TQnWorkMode aMode);                           // 30: false
  virtual bool TabStateCanBeSaved();                                          // 31: false
  void EndAllVclTextEditors() override;                                       // 32: nothing
  virtual bool IsAnyFileTabWindow();                                          // 33: false

  // ------------------------------------------------------------ static operations
  // Stores the window's content (SaveDocToStream) as CurrDoc's content,
  // with its text properties and full-text entry, in a transaction of its
  // own unless one is open. Nothing when there is no document or nothing
  // to store. A content write that fails or writes no row raises (so that
  // the caller learns nothing was stored); what this call opened is rolled
  // back, an open transaction is left to its owner.
  void SaveDocToDb(bool aForce);
  // The strip's caption and icon of this window's tab; nothing when the
  // strip does not hold the window.
  void UpdateAssociatedTabCaption();
  void UpdateRelatedTabIcon();
  // After a replacement of aSearchResultInfo's hit by a text of another
  // length, the later hits of aDoc move by the difference.
  void ShiftPositionIfReplaceTextIsLongerThanMatchingText(TQnDoc* aDoc, const TQnSearchReplaceInfo& aSearchResultInfo);

private:
  // The second phase of Create.
  void Init(QWidget* aParent, TQnProject* aPrj, int aUidInDb, TQnDoc* aDoc, int aTag, bool aIsPermanentTab);
  void FillParent(QWidget* aParent);

  TfrmTabWindowBaseClass FKind;
  bool FIsPermanentTab = false;
  TQnProject* FProject = nullptr;
  TQnDoc* FCurrDoc = nullptr;
  std::shared_ptr<TQnProjectObserverRef> FObserverRef;
};
