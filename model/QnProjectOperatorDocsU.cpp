// TQnProjectOperator: inserting, selecting, moving, trashing and emptying
// the Trash, texts and targets, tags, status and label.
#include "QnProjectOperatorU.h"

#include "AppContextU.h"
#include "DocsDbTagsU.h"
#include "LocalizedConstU.h"
#include "QnAppServicesU.h"
#include "QnProjectU.h"
#include "ZuLogger.h"
#include "ZuMsgBoxU.h"
#include "crash/CrashReporter.h"

#include <memory>

namespace {

// Raised inside a transaction to roll it back when a write answered false.
[[noreturn]] void raiseFailed(const QString& aWhat) {
  // The caller's words become the start of the message, so "Adding the tag" is logged as "Adding
  // the tag failed."
  throw Exception(Format(QStringLiteral("%s failed."), {aWhat}));
}

}  // namespace

// ---------------------------------------------------------------- announcing

void TQnProjectOperator::PostDocModifiedEvent(TQnSender aSender, TQnProject* aPrj, TQnDoc* aDoc,
                                              TQnDocProps aDocProps) {
  // A view failing on the news must not stop the operation that made it.
  qn::RunGuarded([&] { GetAppContext()->AppEventBus()->Post(new TAfterDocModifiedEvent(aSender, aPrj, aDoc, aDocProps)); },
                 QStringLiteral("TQnProjectOperator.PostDocModifiedEvent"));
}

// ---------------------------------------------------------------- inserting

TQnDoc* TQnProjectOperator::AddNewMainDoc(TQnProject* aPrj, TQnDoc* aParent, TQnDoc* aInsertAfter, bool AddAsFolder,
                                          TQnSender ASender) {
  // Asked for first because it throws when the project has no file, and at this point there is no
  // node yet to undo.
  IDocsDb& db = DbOf(aPrj);
  auto doc = std::make_unique<TQnDoc>(aParent->RootDoc());
  doc->SetDocId(db.GetNewDocId());
  TQnDocContentDict content(false, false);
  if (AddAsFolder) {
    doc->SetTitle(GetLocalizedConst(QStringLiteral("sNewFolder")));
    doc->SetDocType(TQnDocType::dtFolder);
    doc->SetExt(QStringLiteral("folder"));
  } else {
    doc->SetTitle(GetLocalizedConst(QStringLiteral("sNewDocTitle")));
    doc->SetExt(QnAppServices()->GetMainDocExt(true));
    doc->SetDocType(TQnDocType::dtNormal);
    // The entry is keyed by the node's address. That address survives the release() below, so the
    // save still finds the template under the same key. A folder leaves the dictionary empty.
    content.AddOrSetValue(doc.get(), &aPrj->DefaultDocumentTemplate());
  }
  doc->SetIncludedInOutput(true);
  // A new node is new now; without this its dates would be day zero.
  const TDateTime now = Now();
  doc->SetCreatedTime(now);
  doc->SetModifiedTime(now);
  // From here the node is a raw pointer linked into the tree, so no smart pointer frees it any
  // more. The catch block below has to unlink and delete it by hand.
  TQnDoc* node = doc.release();
  aParent->AddChild(node, aInsertAfter);
  aParent->SetExpanded(true);
  aPrj->UpdateProjectModifiedTime(node);
  aPrj->SetContentModifiedInThisSession(true);
  try {
    // The siblings after the new node moved down and the parent opened: the
    // file gets their places in the same transaction as the new row, or a
    // reopened project would show two documents at one place.
    db.WrapWithTransaction([&] {
      // SaveNewDoc wraps its own work in a transaction, which joins the one opened here. Observers
      // are not told from inside it, because a later failure would still take the row back.
      SaveNewDoc(ASender, aPrj, node, &content, &db, false);
      db.SaveChildrenStructure(aParent, false);
      // The parent's own expanded state is stored with the children of its parent, hence the
      // second save one level up. The root has no parent, so a document added directly below it
      // skips this.
      if (aParent->Parent()) db.SaveChildrenStructure(aParent->Parent(), false);
    });
  } catch (...) {
    // Not in the file, so not in memory either.
    FreeDetachedSubtree(aPrj, node);
    // The caller gets the exception, not a null pointer; a normal return means the node is in the
    // tree and in the file.
    throw;
  }
  // Told only after the commit, so an observer that reads the file on this call finds the new row
  // and the final order.
  InformAllObserversNewDocInserted(ASender, aPrj, node);
  return node;
}

// Failure leaves here as an exception; the result is true whenever the method returns at all. A
// null aDb means the project's own database.
bool TQnProjectOperator::SaveNewDoc(TQnSender aSender, TQnProject* aPrj, TQnDoc* aDoc,
                                    TQnDocContentDict* aDocContentDict, IDocsDb* aDb, bool aInformObservers) {
  IDocsDb& db = DbOf(aPrj, aDb);
  db.WrapWithTransaction([&] { db.SaveNewDoc(aDoc, aDocContentDict, true, aPrj, -1); });
  aPrj->SetContentModifiedInThisSession(true);
  if (aInformObservers) InformAllObserversNewDocInserted(aSender, aPrj, aDoc);
  return true;
}

void TQnProjectOperator::InformAllObserversNewDocInserted(TQnSender aSender, TQnProject* aPrj, TQnDoc* aDoc) {
  ForEachObserver(aPrj, false, aSender, [&](IQnProjectObserver& o) {
    o.AfterNewDocInserted(aSender, aDoc);
    return true;
  });
}

// Takes over aDoc whatever the outcome: on success the Inbox holds it, on false it has been
// deleted and the caller must not touch it again. The user sees no message, so the caller has to
// act on the result.
bool TQnProjectOperator::AddDocToInbox(TQnProject* aPrj, TQnDoc* aDoc) {
  bool ok = false;
  try {
    IDocsDb& db = DbOf(aPrj);
    TQnDoc* inbox = aPrj->Inbox();
    // Linked before the save because SaveChildrenStructure writes the order it finds in memory.
    // Passing the present last child puts the document at the end.
    inbox->AddChild(aDoc, inbox->GetLastChild());
    aPrj->SetModifiedTime(Now());
    ok = RunQuietly(db, QStringLiteral("TQnProjectOperator.AddDocToInbox"), [&] {
      db.SaveNewDoc(aDoc, nullptr, false, aPrj, -1);
      db.SaveChildrenStructure(inbox, false);
    });
  } catch (const std::exception& e) {
    // Reached when getting the database or linking the node throws. Errors from the transaction
    // are already logged by RunQuietly and arrive as a plain false, and both routes meet at the
    // test below.
    TZuLogger::LogCaughtException(ExceptionClassName(e), ExceptionMessage(e),
                                  QStringLiteral("TQnProjectOperator.AddDocToInbox"));
  }
  if (!ok) {
    FreeDetachedSubtree(aPrj, aDoc);
    return false;
  }
  ForEachObserver(aPrj, false, nullptr, [&](IQnProjectObserver& o) {
    o.AfterInboxUpdated(aPrj);
    return true;
  });
  return true;
}

// ---------------------------------------------------------------- selecting

void TQnProjectOperator::SelectDoc(IQnProjectObserver* aCaller, TQnProject* aPrj, TQnDoc* aNewDoc,
                                   TQnSelectorType aSelector, bool AllowSelectSameDoc, bool aGenerateSaveEvent) {
  // A null or hidden document is ignored without a message and the previous selection stands.
  // LoadProjectFromDb hides the native compile output, so that one cannot be selected through
  // here.
  if (!aNewDoc || !aNewDoc->IsVisible()) return;
  if (aNewDoc == aPrj->LastSelectedDoc() && !AllowSelectSameDoc) return;
  TQnBusyScope busy;
  // The editor stores the document it is leaving.
  if (aGenerateSaveEvent) InformAllObserversBeforeSavingToDb(aCaller, aPrj, false);
  // Set after the save request and before the walk: while saving, observers still see the document
  // being left as the selected one, and in AfterDocSelected they already see the new one.
  aPrj->SetLastSelectedDoc(aNewDoc);
  ForEachObserver(aPrj, false, QnSenderOf(aCaller), [&](IQnProjectObserver& o) {
    o.AfterDocSelected(aNewDoc, aSelector);
    return true;
  });
}

void TQnProjectOperator::SelectSearchResultOrReplace(TQnProject* aPrj, TQnDoc* aDoc, const TQnSearchReplaceInfo& aInfo,
                                                     TQnSelectorType aSelector) {
  // The document must be the selected one before observers are asked to mark a hit in it. When it
  // already is, the walk starts at once and no save is triggered, so stepping through hits in one
  // document stays cheap.
  if (aDoc != aPrj->LastSelectedDoc()) SelectDoc(nullptr, aPrj, aDoc, aSelector, false, true);
  ForEachObserver(aPrj, false, nullptr, [&](IQnProjectObserver& o) {
    o.OnSelectSearchResultOrReplace(aDoc, aInfo);
    return true;
  });
}

// ---------------------------------------------------------------- moving, trashing

bool TQnProjectOperator::MoveDoc(TQnSender aSender, TQnProject* aPrj, IDocsDb* aDb, TQnDoc* aDoc, TQnDoc* aNewParent,
                                 TQnDoc* aOldParent, TQnDoc* aNewPrevSibling, TQnDoc* aOldPrevSibling,
                                 bool aNotifyObservers, bool aSaveToDb) {
  // A refused move changed nothing: nothing to save, nothing to tell.
  if (!aDoc->CanMoveTo(aNewParent, aNewPrevSibling)) return false;
  // The tree changes first because the save below writes the children as they stand in memory.
  // Afterwards aDoc knows only its new place, so the old parent and old sibling must be taken by
  // the caller beforehand.
  aDoc->MoveTo(aNewParent, aNewPrevSibling);
  aPrj->UpdateProjectModifiedTime(aDoc);
  if (aSaveToDb) {
    IDocsDb& db = DbOf(aPrj, aDb);
    db.WrapWithTransaction([&] {
      db.SaveChildrenStructure(aNewParent, false);
      // Moving from folder A to folder B renumbers both, and one transaction keeps the document
      // from appearing in both or neither. A move within A has equal parents and is saved once.
      if (aOldParent && aOldParent != aNewParent) db.SaveChildrenStructure(aOldParent, false);
    });
    aPrj->SetContentModifiedInThisSession(true);
  }
  if (aNotifyObservers)
    ForEachObserver(aPrj, false, aSender, [&](IQnProjectObserver& o) {
      o.AfterDocMoved(aDoc, aNewParent, aOldParent, aNewPrevSibling, aOldPrevSibling);
      return true;
    });
  return true;
}

bool TQnProjectOperator::MoveDocToTrash(TQnSender aSender, TQnProject* aPrj, IDocsDb* aDb, TQnDoc* aDoc) {
  TQnDoc* trash = aPrj->RootDoc()->GetTrashFolder();
  // Drafts, the Inbox and the Trash itself would be lost with the next
  // emptying of the Trash.
  if (!trash || !aDoc->CanBeDeleted()) return false;
  // The arguments are evaluated before MoveDoc runs, so Parent() and PrevSibling() still give the
  // old place. Observers are not sent AfterDocMoved; the trashed event below is the announcement
  // for this kind of move.
  if (!MoveDoc(aSender, aPrj, aDb, aDoc, trash, aDoc->Parent(), trash->GetLastChild(), aDoc->PrevSibling(), false,
               true))
    return false;
  aPrj->SetContentModifiedInThisSession(true);
  // The move is already committed here, so a listener that throws is contained and the method
  // still answers true.
  qn::RunGuarded([&] { GetAppContext()->AppEventBus()->Post(new TAfterDocTrashedEvent(aSender, aPrj, aDoc)); },
                 QStringLiteral("TQnProjectOperator.MoveDocToTrash"));
  return true;
}

bool TQnProjectOperator::EmptyTrashFolder(TQnProject* aPrj) {
  TQnDoc* trash = aPrj->RootDoc()->GetTrashFolder();
  TQnDocList docs;
  // A missing Trash and an empty one get the same notice. The list is child first, so observers
  // are asked about the contents of a folder before the folder itself.
  if (!trash || !trash->GetChildList_ChildFirst(docs, true, TQnDocTypes{})) {
    QnAppServices()->ShowInfoAlert(GetLocalizedConst(QStringLiteral("sTrashIsEmpty")), QString());
    return false;
  }
  bool cancel = false;
  for (TQnDoc* doc : docs) {
    // Every document is put to the observers, last one first, before anything is deleted. The
    // first refusal ends both loops; with two documents and three observers that is at most six
    // questions, and a cancel on the sixth still leaves the whole Trash intact.
    ForEachObserver(aPrj, true, nullptr, [&](IQnProjectObserver& o) {
      o.BeforeDocDeleted(doc, cancel);
      return !cancel;
    });
    if (cancel) {
      MsgBox(GetLocalizedConst(QStringLiteral("sPlzCloseAllTabsBeforeEmptyTrash")));
      return false;
    }
  }
  // The file first: when the delete fails, memory still matches the file.
  IDocsDb& db = DbOf(aPrj);
  db.WrapWithTransaction([&] { db.DeleteDoc(trash->DocId(), true); });
  // Must come before the children are deleted, because it follows the remembered documents up to
  // their parents. The false keeps a selection of the Trash folder itself, which survives the
  // emptying.
  ForgetDocsBelow(aPrj, trash, false);
  trash->DeleteChildren(true);
  aPrj->SetContentModifiedInThisSession(true);
  return true;
}

// ---------------------------------------------------------------- texts, targets

bool TQnProjectOperator::ModifyDocValue(TQnSender aSender, TQnProject* aPrj, TQnDoc* aDoc, TQnDocProp aProp,
                                        const std::function<void()>& aSet,
                                        const std::function<bool(IDocsDb&)>& aSave) {
  // Memory and listeners come first and the file last, the reverse of the tag methods below. A
  // false result therefore means the new value is shown but not yet written.
  aSet();
  aPrj->UpdateProjectModifiedTime(aDoc);
  aPrj->SetContentModifiedInThisSession(true);
  PostDocModifiedEvent(aSender, aPrj, aDoc, TQnDocProps{aProp});
  try {
    IDocsDb& db = DbOf(aPrj);
    db.WrapWithTransaction([&] {
      // A false answer is turned into an exception so that it rolls back and ends in the same
      // handler as a database error.
      if (!aSave(db)) raiseFailed(QStringLiteral("Saving the document's text"));
    });
    return true;
  } catch (const std::exception& e) {
    TZuLogger::LogCaughtException(ExceptionClassName(e), ExceptionMessage(e),
                                  QStringLiteral("TQnProjectOperator.ModifyDoc"));
    // The screen shows the change: the next full save writes it.
    aDoc->SetTextsSavePending(true);
    MsgBoxErr(GetLocalizedConst(QStringLiteral("sErrSavingDocChange")) + QStringLiteral("\r\n\r\n") +
              ExceptionMessage(e));
    return false;
  }
}

bool TQnProjectOperator::ModifyDocTitle(TQnSender aSender, TQnProject* aPrj, TQnDoc* aDoc, const QString& aTitle) {
  // The setter must run before the save, since SaveDocTitle gets only the document and takes the
  // title from it. Both lambdas capture by reference, which holds because ModifyDocValue runs them
  // before it returns and does not keep them.
  return ModifyDocValue(
      aSender, aPrj, aDoc, TQnDocProp::dpTitle, [&] { aDoc->SetTitle(aTitle); },
      [&](IDocsDb& db) { return db.SaveDocTitle(aDoc); });
}

bool TQnProjectOperator::ModifyDocSynopsis(TQnSender aSender, TQnProject* aPrj, TQnDoc* aDoc, const QString& aStr) {
  return ModifyDocValue(
      aSender, aPrj, aDoc, TQnDocProp::dpSynopsis, [&] { aDoc->SetSynopsis(aStr); },
      [&](IDocsDb& db) { return db.SaveDocSynopsis(aDoc); });
}

bool TQnProjectOperator::ModifyDocNotes(TQnProject* aPrj, TQnDoc* aDoc, const QString& aStr) {
  // There is no sender parameter here, so the event carries a null sender and a listener cannot
  // recognise the change as its own.
  return ModifyDocValue(
      nullptr, aPrj, aDoc, TQnDocProp::dpNotes, [&] { aDoc->SetNotes(aStr); },
      [&](IDocsDb& db) { return db.SaveDocNotes(aDoc); });
}

bool TQnProjectOperator::ModifyDocTargetWordCount(TQnProject* aPrj, TQnDoc* aDoc, qint32 aValue) {
  return ModifyDocValue(
      nullptr, aPrj, aDoc, TQnDocProp::dpTargetWordCount, [&] { aDoc->SetTargetWordCount(aValue); },
      [&](IDocsDb& db) { return db.SaveDocTargetWordCount(aDoc); });
}

bool TQnProjectOperator::ModifyDocTargetCharCount(TQnProject* aPrj, TQnDoc* aDoc, qint32 aValue) {
  return ModifyDocValue(
      nullptr, aPrj, aDoc, TQnDocProp::dpTargetCharCount, [&] { aDoc->SetTargetCharCount(aValue); },
      [&](IDocsDb& db) { return db.SaveDocTargetCharCount(aDoc); });
}

// ---------------------------------------------------------------- tags

bool TQnProjectOperator::ChangeDocTag(TQnProject* aPrj, TQnDoc* aDoc, const QString& aWhat,
                                      const std::function<bool(IDocsDb&)>& aChange) {
  // The file is changed first and memory follows, so a refused change leaves the document's date
  // and tags as they were and posts no event.
  IDocsDb& db = DbOf(aPrj);
  if (!RunQuietly(db, aWhat, [&] {
        if (!aChange(db)) raiseFailed(aWhat);
      }))
    return false;
  aDoc->SetModifiedTime(Now());
  aPrj->SetContentModifiedInThisSession(true);
  // Runs after the change is committed, in a transaction of its own. If this read fails it is only
  // logged and the result stays true, because the tag change itself is in the file. It precedes
  // the event so that listeners find the new tags.
  RunQuietly(db, aWhat, [&] { db.ReadDocTags(aDoc); });
  PostDocModifiedEvent(nullptr, aPrj, aDoc, TQnDocProps{TQnDocProp::dpTags});
  return true;
}

bool TQnProjectOperator::TagDoc(TQnProject* aPrj, TQnDoc* aDoc, qint32 aTagId) {
  // The name serves twice: as the place in the log and, when the database answers false, as the
  // message "TQnProjectOperator.TagDoc failed."
  return ChangeDocTag(aPrj, aDoc, QStringLiteral("TQnProjectOperator.TagDoc"),
                      [&](IDocsDb& db) { return db.TagDoc(aDoc, aTagId); });
}

bool TQnProjectOperator::UnTagDoc(TQnProject* aPrj, TQnDoc* aDoc, qint32 aTagId) {
  return ChangeDocTag(aPrj, aDoc, QStringLiteral("TQnProjectOperator.UnTagDoc"),
                      [&](IDocsDb& db) { return db.UnTagDoc(aDoc, aTagId); });
}

qint32 TQnProjectOperator::CreateNewTag(TQnProject* aPrj, const QString& aTagName) {
  IDocsDb& db = DbOf(aPrj);
  qint32 id = -1;
  if (!RunQuietly(db, QStringLiteral("TQnProjectOperator.CreateNewTag"), [&] {
        // The tag goes in with id -1 because the database assigns the real one and returns it. A
        // returned -1 means failure, and this method passes the same value on to its caller.
        id = db.AddTagToProject(TQnTag{-1, aTagName, 0});
        if (id == -1) raiseFailed(QStringLiteral("Adding the tag"));
      }))
    return -1;
  // Brings the project's tag list in line with the file. The id stays valid even if this read
  // fails, so the result does not depend on it.
  RunQuietly(db, QStringLiteral("TQnProjectOperator.CreateNewTag"), [&] { db.ReadProjectTags(aPrj->Tags); });
  return id;
}

qint32 TQnProjectOperator::CreateNewTagAndAttachToDoc(TQnProject* aPrj, const QString& aTagName, TQnDoc* aDoc) {
  IDocsDb& db = DbOf(aPrj);
  qint32 id = -1;
  // Both or neither: a tag that could not be made is never attached.
  if (!RunQuietly(db, QStringLiteral("TQnProjectOperator.CreateNewTagAndAttachToDoc"), [&] {
        id = db.AddTagToProject(TQnTag{-1, aTagName, 0});
        if (id == -1) raiseFailed(QStringLiteral("Adding the tag"));
        // Throwing here also takes back the tag added two steps earlier. If it had received id 12,
        // the rollback removes it and the caller gets -1, although the local variable still holds
        // 12.
        if (!db.TagDoc(aDoc, id)) raiseFailed(QStringLiteral("Attaching the tag"));
      }))
    return -1;
  aPrj->SetContentModifiedInThisSession(true);
  RunQuietly(db, QStringLiteral("TQnProjectOperator.CreateNewTagAndAttachToDoc"), [&] {
    db.ReadProjectTags(aPrj->Tags);
    db.ReadDocTags(aDoc);
  });
  return id;
}

bool TQnProjectOperator::DeleteTag(TQnProject* aPrj, qint32 aTagId) {
  IDocsDb& db = DbOf(aPrj);
  // The database call has no result to test, so a failure shows only as an exception, and then
  // neither the tree nor the project's list is touched.
  if (!RunQuietly(db, QStringLiteral("TQnProjectOperator.DeleteTag"), [&] { db.DeleteTag(aTagId); })) return false;
  // Loaded documents must not keep showing a tag the file no longer has.
  QnRemoveTagFromTree(aPrj->RootDoc(), aTagId);
  aPrj->SetContentModifiedInThisSession(true);
  RunQuietly(db, QStringLiteral("TQnProjectOperator.DeleteTag"), [&] { db.ReadProjectTags(aPrj->Tags); });
  return true;
}

// ---------------------------------------------------------------- status, label

bool TQnProjectOperator::UpdateDocStatusOrLabel(TQnSender aSender, TQnProject* aPrj, TQnDoc* aDoc, TQnDocProp aProp,
                                                const std::function<bool(IDocsDb&)>& aUpdate) {
  IDocsDb& db = DbOf(aPrj);
  if (!RunQuietly(db, QStringLiteral("TQnProjectOperator.UpdateDocStatusOrLabel"), [&] {
        // The two callers have already set the new id on the document; this step brings the file
        // to the same value.
        if (!aUpdate(db)) raiseFailed(QStringLiteral("Updating the document"));
      }))
    return false;
  aDoc->SetModifiedTime(Now());
  aPrj->SetContentModifiedInThisSession(true);
  // Posted only once the update is committed, naming the one property that changed so that
  // listeners can ignore the rest.
  PostDocModifiedEvent(aSender, aPrj, aDoc, TQnDocProps{aProp});
  return true;
}

bool TQnProjectOperator::UpdateDocStatus(TQnSender aSender, TQnProject* aPrj, TQnDoc* aDoc, qint32 aStatusId) {
  aDoc->SetStatusId(aStatusId);
  // The id is given to the database directly as well as being set on the document, unlike the text
  // saves, which take their value from the document alone.
  return UpdateDocStatusOrLabel(aSender, aPrj, aDoc, TQnDocProp::dpStatus,
                                [&](IDocsDb& db) { return db.UpdateDocStatus(aDoc, aStatusId); });
}

bool TQnProjectOperator::UpdateDocLabel(TQnSender aSender, TQnProject* aPrj, TQnDoc* aDoc, qint32 aLabelId) {
  aDoc->SetLabelId(aLabelId);
  return UpdateDocStatusOrLabel(aSender, aPrj, aDoc, TQnDocProp::dpLabel,
                                [&](IDocsDb& db) { return db.UpdateDocLabel(aDoc, aLabelId); });
}
