// TQnProjectOperator: the operations that change a project and tell the
// world about it. It holds no state: every operation takes the project (and
// its file) it works on, changes the model, writes the change through
// IDocsDb and then tells the project's observers or posts an event on the
// application event bus.
//
// Transactions nest by asking first: an operation starts (and commits, or
// on an exception rolls back) a transaction only when none is open; inside
// a caller's transaction it simply runs and leaves committing to the caller.
// A commit that fails leaves its transaction pending in the project file;
// the next operation that writes takes it over and commits it with its own
// writes.
//
// The class is split over three source files: QnProjectOperatorU.cpp (create,
// load, save, close, observer walks), QnProjectOperatorDocsU.cpp (inserting,
// selecting, moving, trashing, texts, tags, status and label) and
// QnProjectOperatorContentU.cpp (conversions, copies, content, compiling,
// compile options, the hint summary).
//
// Everything runs on the main thread.
#pragma once

#include "QnDocTypesU.h"
#include "QnInterfaceU.h"
#include "QnProjectObserverU.h"

#include <QString>

#include <functional>
#include <memory>

class IDocsDb;
class IPrjMainWindowDocTabs;
class QWidget;
class TDocsDb;
class TQnDoc;
class TQnDocContentDict;
class TQnProject;

// The keys under which the compile options are kept in the project file.
struct TQnCompileOptionKeys {
  static const QString VisibleDocsOnly;
  static const QString ExplicitlyIncludedOnly;
  static const QString IncludeTitles;
  static const QString ApplyHeadingStyles;
  static const QString GenerateTOC;
  static const QString TOCAtDocEnd;
  static const QString IncludeTexts;
};

class TQnProjectOperator {
public:
  // ================================================================ projects

  // Creates a new project file with the default structure (Inbox, Drafts,
  // Research, Notes, Trash), the per-user default statuses and labels and
  // schema generation 0 (the first ordinary open upgrades it). The file is
  // built under a temporary name in the target's folder and renamed over the
  // target only when complete, so a failure leaves an existing target as it
  // was and nothing new behind. A target that is open as a project in this
  // process is refused ("sCantOverwriteFile"). A file that cannot be made
  // or put in place is shown as an error and gives false; an error while
  // writing the new file raises (after cleaning up).
  bool CreateAndSaveNewProject(const QString& aPrjFile);
  // Writes a freshly built project into an empty file (nil aDb: the
  // project's). Raises after rolling back what it started.
  bool SaveNewlyCreatedProjectForTheFirstTime(TQnProject* aPrj, IDocsDb* aDb);

  // Opens a project file as the application does before loading it (no
  // creation, schema upgrade on). A missing file raises EProjectFileMissing;
  // a file that is not a project, is damaged or cannot be written raises
  // its own class (DocsDbErrorsU.h) and is left as it was.
  static std::shared_ptr<TDocsDb> OpenProjectFile(const QString& aPrjFile);

  // Reads the tree, the project row, statuses, labels and tags; the
  // compile-output node is made (in memory) when the file has none and is
  // hidden. Database errors propagate.
  bool LoadProjectFromDb(IQnProjectObserver* aCaller, TQnProject* aPrj, QString& aErrMsg);

  // AfterProjectLoaded to every observer but aCaller, in registration order.
  void InformAllObserversProjectLoaded(IQnProjectObserver* aCaller, TQnProject* aPrj);
  // AfterProjectFiltered to every observer, in registration order.
  void InformAllObserversProjectFiltered(TQnProject* aPrj, const QString& aFilterStr);
  // BeforeSavingToDb to every observer but aCaller, in registration order.
  void InformAllObserversBeforeSavingToDb(IQnProjectObserver* aCaller, TQnProject* aPrj, bool aIsClosingPrj);

  // Tells the observers (outside any transaction of its own, so their own
  // writes commit on their own), then writes every node's row, the texts of
  // documents whose own text save failed earlier, and the project row.
  // Raises after rolling back what it started.
  bool SaveAllProjectData(IQnProjectObserver* aCaller, TQnProject* aPrj, bool aIsClosingPrj);
  // Writes every node's parent, position and expanded flag that changed
  // (nil aDb: the project's). Raises after rolling back what it started.
  bool SaveProjectStructToDb(TQnProject* aPrj, IDocsDb* aDb);

  // Asks the observers (the first cancel keeps the project open: false,
  // nothing written), saves when aSavePrj (a failure raises and the project
  // stays open), records the project among the recent projects (errors
  // ignored) and announces the close from the last registered observer to
  // the first, aCurrTabsForm and aPrjMgr last in that order.
  bool CloseProject(IQnProjectObserver* aCaller, IQnProjectObserver* aPrjMgr, IQnProjectObserver* aCurrTabsForm,
                    TQnProject* aPrj, bool aSavePrj, bool aIsReopening);

  // ================================================================ inserting

  // A new document (or folder) under aParent after aInsertAfter (first when
  // nil), saved with its template content; AfterNewDocInserted to every
  // observer but ASender. When the save fails the node is unlinked and
  // freed and the exception propagates.
  TQnDoc* AddNewMainDoc(TQnProject* aPrj, TQnDoc* aParent, TQnDoc* aInsertAfter, bool AddAsFolder,
                        TQnSender ASender);
  // Saves a node already linked into the tree, with its children and the
  // content aDocContentDict holds for them (nil aDb: the project's). With
  // aInformObservers, AfterNewDocInserted to every observer but aSender.
  bool SaveNewDoc(TQnSender aSender, TQnProject* aPrj, TQnDoc* aDoc, TQnDocContentDict* aDocContentDict,
                  IDocsDb* aDb, bool aInformObservers);
  // AfterNewDocInserted(aSender, aDoc) to every observer but aSender, in
  // registration order.
  void InformAllObserversNewDocInserted(TQnSender aSender, TQnProject* aPrj, TQnDoc* aDoc);
  // Unlinks a subtree from the tree and frees it, clearing the project's
  // pointers into it first (for nodes the file does not hold).
  static void FreeDetachedSubtree(TQnProject* aPrj, TQnDoc* aDoc);
  // Appends aDoc to the Inbox and saves it; AfterInboxUpdated to every
  // observer. On a failure (false) aDoc is unlinked and freed: the caller
  // must not use it afterwards.
  bool AddDocToInbox(TQnProject* aPrj, TQnDoc* aDoc);
  // Kept for callers of the old interface; they do nothing.
  bool InsertDoc() { return false; }
  bool SelectDocList() { return false; }
  bool DeleteDocList() { return false; }
  bool MoveDocList() { return false; }
  bool EnsureTempFileReadFromDb() { return false; }
  bool SaveAllModifiedTempContentFilesToDb() { return false; }

  // ================================================================ selecting

  // Selects a visible document that is not the selected one (or any visible
  // one with AllowSelectSameDoc): BeforeSavingToDb first when
  // aGenerateSaveEvent, then AfterDocSelected to every observer but aCaller.
  void SelectDoc(IQnProjectObserver* aCaller, TQnProject* aPrj, TQnDoc* aNewDoc, TQnSelectorType aSelector,
                 bool AllowSelectSameDoc, bool aGenerateSaveEvent);
  void SelectSearchResultOrReplace(TQnProject* aPrj, TQnDoc* aDoc, const TQnSearchReplaceInfo& aInfo,
                                   TQnSelectorType aSelector);

  // ================================================================ moving, trashing

  // Moves aDoc when the move is allowed (else false, nothing saved or told),
  // saves both child orders with aSaveToDb (a failure raises) and tells
  // every observer but aSender with aNotifyObservers.
  bool MoveDoc(TQnSender aSender, TQnProject* aPrj, IDocsDb* aDb, TQnDoc* aDoc, TQnDoc* aNewParent,
               TQnDoc* aOldParent, TQnDoc* aNewPrevSibling, TQnDoc* aOldPrevSibling, bool aNotifyObservers,
               bool aSaveToDb);
  // Moves aDoc with its subtree to the end of the Trash and posts a
  // TAfterDocTrashedEvent; observers are not called. Drafts, the Inbox and
  // the Trash are refused (false).
  bool MoveDocToTrash(TQnSender aSender, TQnProject* aPrj, IDocsDb* aDb, TQnDoc* aDoc);
  // Asks the observers (last registered first) about each document in the
  // Trash, deletes them from the file and, once that is written, frees them.
  bool EmptyTrashFolder(TQnProject* aPrj);

  // ================================================================ texts, targets

  // Each changes the value, posts the document-modified event and saves the
  // value. A failed save is rolled back, shown as an error and gives false;
  // the document is marked so that the next full save writes its texts.
  bool ModifyDocTitle(TQnSender aSender, TQnProject* aPrj, TQnDoc* aDoc, const QString& aTitle);
  bool ModifyDocSynopsis(TQnSender aSender, TQnProject* aPrj, TQnDoc* aDoc, const QString& aStr);
  bool ModifyDocNotes(TQnProject* aPrj, TQnDoc* aDoc, const QString& aStr);
  bool ModifyDocTargetWordCount(TQnProject* aPrj, TQnDoc* aDoc, qint32 aValue);
  bool ModifyDocTargetCharCount(TQnProject* aPrj, TQnDoc* aDoc, qint32 aValue);

  // ================================================================ tags, status, label
  // Failures are rolled back and give false (or -1) without an event.

  bool TagDoc(TQnProject* aPrj, TQnDoc* aDoc, qint32 aTagId);
  bool UnTagDoc(TQnProject* aPrj, TQnDoc* aDoc, qint32 aTagId);
  // The new StatusId / LabelId stays in memory also when the save fails.
  bool UpdateDocStatus(TQnSender aSender, TQnProject* aPrj, TQnDoc* aDoc, qint32 aStatusId);
  bool UpdateDocLabel(TQnSender aSender, TQnProject* aPrj, TQnDoc* aDoc, qint32 aLabelId);
  // The new tag's id, or -1. Callers check TQnProject::TagExists first.
  qint32 CreateNewTag(TQnProject* aPrj, const QString& aTagName);
  // Creates the tag and attaches it in one transaction; the tag's id or -1.
  qint32 CreateNewTagAndAttachToDoc(TQnProject* aPrj, const QString& aTagName, TQnDoc* aDoc);
  // Deletes the tag from the file, then from the documents in memory.
  bool DeleteTag(TQnProject* aPrj, qint32 aTagId);

  // ================================================================ conversions, copies, content

  bool ConvertNativeDocToFolder(TQnProject* aPrj, TQnDoc* aDoc);
  bool ConvertFolderToNativeDoc(TQnProject* aPrj, TQnDoc* aDoc);
  // Stores the project's template as the document's content when it has none.
  void EnsureDocHasDocContent(TQnProject* aPrj, TQnDoc* aDoc);
  // Copies aSrcDoc with its subtree (content included) under aTargetParent
  // after aInsertAfter, aTitlePostfix appended to the copy's title, in one
  // transaction. A failure frees the copy and raises.
  bool CopyDoc(TQnSender aSender, TQnProject* aPrj, TQnDoc* aSrcDoc, TQnDoc* aTargetParent, TQnDoc* aInsertAfter,
               const QString& aTitlePostfix);
  // An unlinked, unsaved copy of the subtree with new ids; the content of
  // each copied document goes into aDocContentDict (which should own its
  // streams).
  TQnDoc* DuplicateDocAndChildren(TQnDoc* aSrcDoc, IDocsDb* aDb, TQnDocContentDict* aDocContentDict,
                                  bool aVisibleOnly);
  void LoadDocText(IDocsDb* aDb, TQnDoc* aDoc);
  void EnsureDraggingFileAvailable(TQnProject* aPrj, TQnDoc* aDoc);

  // ================================================================ compiling

  // Prepares the output document and hands the list of source documents to
  // the application's compiler; the compiler's result (false without one).
  bool CompileDocs(QWidget* aDlgParentForm, IPrjMainWindowDocTabs* aPrjMainWin, TQnProject* aPrj, TQnDoc* aOutputDoc,
                   TQnDoc* aSrcParentDoc, TQnCompileOptions& aOptions, bool aVisibleMode);
  // Raises after rolling back what it started.
  void SaveCompileOptions(IDocsDb* aDb, const TQnCompileOptions& aOptions);
  TQnCompileOptions ReadCompileOptions(IDocsDb* aDb);

  // ================================================================ announcing, hints

  // Posts a TAfterDocModifiedEvent on the application event bus. A
  // subscriber's failure is reported, never raised into the operation.
  static void PostDocModifiedEvent(TQnSender aSender, TQnProject* aPrj, TQnDoc* aDoc, TQnDocProps aDocProps);
  QString GetDocSumarryForHintWindow(TQnProject* aPrj, TQnDoc* aDoc);

private:
  // Walks the observers (backwards when asked), skipping aSkip; stops when
  // aCall returns false.
  static void ForEachObserver(TQnProject* aPrj, bool aBackwards, TQnSender aSkip,
                              const std::function<bool(IQnProjectObserver&)>& aCall);
  static IDocsDb& DbOf(TQnProject* aPrj, IDocsDb* aDb = nullptr);
  // Clears the project's last selected / top-most document when it is
  // aParent's descendant (or aParent itself with aIncludeSelf).
  static void ForgetDocsBelow(TQnProject* aPrj, TQnDoc* aParent, bool aIncludeSelf);
  // Runs aWork under the nesting rule; an exception is rolled back (when
  // started here), logged and swallowed. True when it ran through.
  static bool RunQuietly(IDocsDb& aDb, const QString& aWhat, const std::function<void()>& aWork);
  bool ModifyDocValue(TQnSender aSender, TQnProject* aPrj, TQnDoc* aDoc, TQnDocProp aProp,
                      const std::function<void()>& aSet, const std::function<bool(IDocsDb&)>& aSave);
  bool ChangeDocTag(TQnProject* aPrj, TQnDoc* aDoc, const QString& aWhat, const std::function<bool(IDocsDb&)>& aChange);
  bool UpdateDocStatusOrLabel(TQnSender aSender, TQnProject* aPrj, TQnDoc* aDoc, TQnDocProp aProp,
                              const std::function<bool(IDocsDb&)>& aUpdate);
  bool SaveConvertedDoc(TQnProject* aPrj, TQnDoc* aDoc, TQnDocType aOldType, const QString& aOldExt);
  static void WritePendingDocTexts(IDocsDb& aDb, TQnDoc* aParent);
  static void ClearPendingDocTexts(TQnDoc* aParent);
};

using TQnProjectOperatorPtr = std::shared_ptr<TQnProjectOperator>;
