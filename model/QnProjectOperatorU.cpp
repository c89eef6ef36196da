// TQnProjectOperator: creating, loading, saving and closing a project, and
// the observer walks every operation shares.
#include "QnProjectOperatorU.h"

#include "DocsDbCheckU.h"
#include "DocsDbU.h"
#include "LocalizedConstU.h"
#include "QnAppServicesU.h"
#include "QnDbFileReplaceU.h"
#include "QnNewProjectFolderU.h"
#include "QnProjectInfoU.h"
#include "QnProjectU.h"
#include "QnUserDataU.h"
#include "ZuLogger.h"
#include "ZuMsgBoxU.h"
#include "crash/CrashReporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace {

void logCaught(const std::exception& e, const QString& aWhere) {
  TZuLogger::LogCaughtException(ExceptionClassName(e), ExceptionMessage(e), aWhere);
}

}  // namespace

// ---------------------------------------------------------------- shared helpers

IDocsDb& TQnProjectOperator::DbOf(TQnProject* aPrj, IDocsDb* aDb) {
  // An explicitly passed database wins over the project's own, and in that case aPrj is not looked
  // at. Callers get a reference and need no null test, since a project without a file ends in the
  // exception.
  if (aDb) return *aDb;
  if (!aPrj || !aPrj->Db()) throw EInvalidOperation(QStringLiteral("The project has no project file"));
  return *aPrj->Db();
}

void TQnProjectOperator::ForEachObserver(TQnProject* aPrj, bool aBackwards, TQnSender aSkip,
                                         const std::function<bool(IQnProjectObserver&)>& aCall) {
  TQnPrjObserverIterator it(aPrj);
  it.Reset(aBackwards);
  while (aBackwards ? it.Prev() : it.Next()) {
    // The shared pointer keeps the observer alive for the length of its call, even if it removes
    // itself from the project while handling it.
    const std::shared_ptr<IQnProjectObserver> observer = it.CurrentItem();
    // A null aSkip leaves nobody out. Otherwise the observer that started the operation is passed
    // over, so it does not react to its own news.
    if (!observer || (aSkip && QnSenderOf(observer.get()) == aSkip)) continue;
    // A false from the callback ends the whole walk, which is how a cancel spares the remaining
    // observers. Callbacks that only announce something return true.
    if (!aCall(*observer)) return;
  }
}

void TQnProjectOperator::ForgetDocsBelow(TQnProject* aPrj, TQnDoc* aParent, bool aIncludeSelf) {
  // A remembered document that is null never matches. With aIncludeSelf false the parent itself
  // may stay remembered, as the Trash does after it is emptied.
  auto below = [&](TQnDoc* d) { return d && ((aIncludeSelf && d == aParent) || d->IsChildOf(aParent, true)); };
  if (below(aPrj->LastSelectedDoc())) aPrj->SetLastSelectedDoc(nullptr);
  if (below(aPrj->LastTopMostDoc())) aPrj->SetLastTopMostDoc(nullptr);
}

void TQnProjectOperator::FreeDetachedSubtree(TQnProject* aPrj, TQnDoc* aDoc) {
  if (!aDoc) return;
  // The order matters: the check needs the parent links, so it runs while the subtree is still
  // whole. Then the node leaves its parent, so that no child list points to freed memory, and only
  // then are its children and the node itself deleted.
  if (aPrj) ForgetDocsBelow(aPrj, aDoc, true);
  aDoc->ExtractFromTree();
  aDoc->FreeChildren();
  delete aDoc;
}

bool TQnProjectOperator::RunQuietly(IDocsDb& aDb, const QString& aWhat, const std::function<void()>& aWork) {
  try {
    // The work can report failure only by throwing; a false from a database call has to be turned
    // into an exception inside it, or the transaction would commit. Exceptions not derived from
    // std::exception pass through to the caller.
    aDb.WrapWithTransaction(aWork);
    return true;
  } catch (const std::exception& e) {
    logCaught(e, aWhat);
    return false;
  }
}

// ---------------------------------------------------------------- creating

bool TQnProjectOperator::CreateAndSaveNewProject(const QString& aPrjFile) {
  const QFileInfo target(aPrjFile);
  const QString errSaving = GetLocalizedConst(QStringLiteral("sErrSavingPrjDb")) + QStringLiteral(": ") + aPrjFile;
  // Another part of this process works on that file: replacing it under
  // its feet would lose whatever it writes next.
  if (TDocsDb::IsFileOpenInThisProcess(aPrjFile) || (target.exists() && !target.isFile())) {
    MsgBoxErr(GetLocalizedConst(QStringLiteral("sCantOverwriteFile")));
    return false;
  }
  try {
    TDocsDbFileCheck::BeforeCreate(target.absoluteFilePath());
  } catch (const EProjectFileRefused& e) {
    MsgBoxErr(errSaving + QStringLiteral("\r\n\r\n") + e.Message());
    return false;
  }
  // What creations killed earlier left in this folder.
  TQnNewProjectFolder::RemoveStale(target.absolutePath());
  // Built beside the target (so the final rename stays on one file system)
  // in a private folder that goes with everything left in it.
  TQnNewProjectFolder work(target.absolutePath());
  if (!work.IsValid()) {
    MsgBoxErr(errSaving);
    return false;
  }
  const QString building = work.FilePath(target.fileName());
  auto db = std::make_shared<TDocsDb>();
  bool opened = false;
  try {
    opened = db->OpenDatabase(building, true, false);
  } catch (const std::exception& e) {
    logCaught(e, QStringLiteral("TQnProjectOperator.CreateAndSaveNewProject"));
  }
  // A false answer and a logged exception both arrive here. The close is guarded so that an error
  // in it cannot keep the user from seeing the message.
  if (!opened) {
    qn::RunGuarded([&] { db->CloseDatabase(); }, QStringLiteral("CreateAndSaveNewProject"));
    MsgBoxErr(errSaving);
    return false;
  }

  bool saved = false;
  try {
    // This transaction spans the whole creation. The WrapWithTransaction calls further down join
    // it, so the structure, properties, statuses and labels are committed together.
    db->StartTrans(false);
    try {
      // The project is given its final path while the database works on the file in the private
      // folder. Its scope ends inside this block, so it is gone before the database is closed on
      // either route.
      TQnProject prj(target.absoluteFilePath(), QString(), db);
      prj.CreateDefaultProjectStructure();
      saved = SaveNewlyCreatedProjectForTheFirstTime(&prj, db.get());
      db->CommitTrans();
    } catch (...) {
      db->RollbackTrans();
      throw;
    }
  } catch (...) {
    // Guarded because an exception from closing would otherwise replace the one being rethrown,
    // which tells what really went wrong.
    qn::RunGuarded([&] { db->CloseDatabase(); }, QStringLiteral("CreateAndSaveNewProject"));
    throw;  // the private folder goes with the half-made file
  }
  // Closed explicitly, since the file has to be finished and released before it can be moved. When
  // the last connection closes, SQLite normally folds the write-ahead log into the database and
  // removes it.
  db->CloseDatabase();
  // A log SQLite could not fold into the file on close would be lost.
  const bool complete = saved && !QFileInfo::exists(building + QStringLiteral("-wal"));
  if (!complete) {
    MsgBoxErr(errSaving);
    return false;
  }

  // Up to this call the new project was written only inside the private folder, so each failure
  // above returns without having put a half-made file at the target.
  if (!ReplaceDbFileWith(building, target.absoluteFilePath(), work.Path())) {
    MsgBoxErr(GetLocalizedConst(QStringLiteral("sCantOverwriteFile")));
    return false;
  }
  return true;
}

bool TQnProjectOperator::SaveNewlyCreatedProjectForTheFirstTime(TQnProject* aPrj, IDocsDb* aDb) {
  IDocsDb& db = DbOf(aPrj, aDb);
  db.WrapWithTransaction([&] {
    db.SaveNewDoc(aPrj->RootDoc(), nullptr, true, aPrj, -1);
    // This call takes the database from the project, not from aDb, so both must be the same one,
    // as they are during creation. Since a transaction is already open, it does not clear the
    // pending-text flags.
    SaveAllProjectData(nullptr, aPrj, true);
    TQnDocStatusList statuses;
    TQnDocLabelList labels;
    TQnUserData* userData = QnAppServices()->GetUserData();
    // The pointers select a source without copying the lists. The local lists are declared outside
    // the branches so that they are still alive when the pointers are used.
    const TQnDocStatusList* statusSource = &statuses;
    const TQnDocLabelList* labelSource = &labels;
    if (userData) {
      statusSource = &userData->DefaultDocStatuses();
      labelSource = &userData->DefaultDocLabels();
    } else {
      GetDefaultDocStatusList(statuses);
      GetDefaultDocLabelList(labels);
    }
    // If the statuses fail the labels are not tried. The exception undoes the documents and
    // properties saved just before, so no project is left without its lists.
    if (!db.AddStatusList(*statusSource) || !db.AddLabelList(*labelSource))
      throw Exception(QStringLiteral("The default statuses and labels could not be written."));
  });
  return true;
}

// ---------------------------------------------------------------- loading

std::shared_ptr<TDocsDb> TQnProjectOperator::OpenProjectFile(const QString& aPrjFile) {
  auto db = std::make_shared<TDocsDb>();
  if (!db->OpenDatabase(aPrjFile, false, true)) ProjectFileRefusal::RaiseMissing(aPrjFile);
  return db;
}

bool TQnProjectOperator::LoadProjectFromDb(IQnProjectObserver* /*aCaller*/, TQnProject* aPrj, QString& aErrMsg) {
  // Stays empty from here on: errors during loading leave as exceptions, and a normal return is
  // true.
  aErrMsg.clear();
  IDocsDb& db = DbOf(aPrj);
  // The documents come first because the count of recovered ones belongs to this read, and the
  // compile output hidden at the end can only be found once the tree is filled.
  db.ReadChildDocs(aPrj->RootDoc(), true);
  // Documents the file no longer links to the outline are kept where the
  // user sees them; saying so once lets the user look for them there.
  if (const qint32 recovered = db.LastReadRecoveredCount(); recovered > 0)
    MsgBox(GetLocalizedConstFmt(QStringLiteral("sDocsPlacedInInbox"), {recovered}), {}, true,
           MB_OK | MB_ICONWARNING);
  db.LoadProjectProperties(aPrj);
  // Emptied before reading so that loading into the same project again does not list each status
  // and label twice.
  aPrj->StatusList().Clear();
  aPrj->LabelList().Clear();
  db.ReadStatusList(aPrj->StatusList());
  db.ReadLabelList(aPrj->LabelList());
  db.ReadProjectTags(aPrj->Tags);
  if (TQnDoc* output = aPrj->NativeCompileOutput()) output->SetIsVisible(false);
  return true;
}

// ---------------------------------------------------------------- telling observers

void TQnProjectOperator::InformAllObserversProjectLoaded(IQnProjectObserver* aCaller, TQnProject* aPrj) {
  ForEachObserver(aPrj, false, QnSenderOf(aCaller), [&](IQnProjectObserver& o) {
    o.AfterProjectLoaded(aPrj);
    return true;
  });
}

void TQnProjectOperator::InformAllObserversProjectFiltered(TQnProject* aPrj, const QString& aFilterStr) {
  ForEachObserver(aPrj, false, nullptr, [&](IQnProjectObserver& o) {
    o.AfterProjectFiltered(aPrj, aFilterStr);
    return true;
  });
}

void TQnProjectOperator::InformAllObserversBeforeSavingToDb(IQnProjectObserver* aCaller, TQnProject* aPrj,
                                                            bool aIsClosingPrj) {
  ForEachObserver(aPrj, false, QnSenderOf(aCaller), [&](IQnProjectObserver& o) {
    o.BeforeSavingToDb(aIsClosingPrj);
    return true;
  });
}

// ---------------------------------------------------------------- saving

void TQnProjectOperator::WritePendingDocTexts(IDocsDb& aDb, TQnDoc* aParent) {
  for (TQnDoc* d = aParent->FirstChild(); d; d = d->NextSibling()) {
    // A document with id -1 has no row to update and is passed over, though its children are still
    // visited.
    if (d->TextsSavePending() && d->DocId() != -1) {
      // The flag does not say which text failed earlier, so all three are written. The first false
      // stops the walk and rolls back the surrounding save.
      if (!aDb.SaveDocTitle(d) || !aDb.SaveDocSynopsis(d) || !aDb.SaveDocNotes(d))
        throw Exception(Format(QStringLiteral("The texts of document %d could not be saved."), {d->DocId()}));
    }
    WritePendingDocTexts(aDb, d);
  }
}

// A separate pass after the commit: clearing the flags while writing would lose the reminder for
// texts that a later error rolls back.
void TQnProjectOperator::ClearPendingDocTexts(TQnDoc* aParent) {
  for (TQnDoc* d = aParent->FirstChild(); d; d = d->NextSibling()) {
    if (d->TextsSavePending()) d->SetTextsSavePending(false);
    ClearPendingDocTexts(d);
  }
}

bool TQnProjectOperator::SaveAllProjectData(IQnProjectObserver* aCaller, TQnProject* aPrj, bool aIsClosingPrj) {
  IDocsDb& db = DbOf(aPrj);
  // The observers write what they hold first, committing on their own.
  InformAllObserversBeforeSavingToDb(aCaller, aPrj, aIsClosingPrj);
  // Must be read before the wrap below, inside which a transaction is open in either case.
  const bool own = !db.IsInTransaction();
  db.WrapWithTransaction([&] {
    if (!db.SaveChildrenNoneTextProperties(aPrj->RootDoc(), true))
      throw Exception(QStringLiteral("The documents of the project could not be saved."));
    WritePendingDocTexts(db, aPrj->RootDoc());
    // Set before the properties are written so that it goes into the file with them. This happens
    // on every full save, and CloseProject later copies the value into the recent projects entry.
    aPrj->SetLastClosedTime(Now());
    if (!db.SaveProjectPropertiesExceptDocs(aPrj))
      throw Exception(QStringLiteral("The project's properties could not be saved."));
  });
  // Only a commit of our own makes the texts safe; inside a caller's
  // transaction they are written again next time.
  if (own) ClearPendingDocTexts(aPrj->RootDoc());
  return true;
}

bool TQnProjectOperator::SaveProjectStructToDb(TQnProject* aPrj, IDocsDb* aDb) {
  IDocsDb& db = DbOf(aPrj, aDb);
  // Writes the places of the documents in the outline for the whole tree; pending texts and
  // project properties are left to SaveAllProjectData.
  db.WrapWithTransaction([&] { db.SaveChildrenStructure(aPrj->RootDoc(), true); });
  return true;
}

// ---------------------------------------------------------------- closing

bool TQnProjectOperator::CloseProject(IQnProjectObserver* aCaller, IQnProjectObserver* aPrjMgr,
                                      IQnProjectObserver* aCurrTabsForm, TQnProject* aPrj, bool aSavePrj,
                                      bool aIsReopening) {
  IDocsDb& db = DbOf(aPrj);
  // The observers may write while they are asked; a cancel undoes that.
  bool cancel = false;
  // Only a transaction started here is ended here. Inside a caller's transaction a cancel just
  // returns false, and what the observers wrote is the caller's to keep or undo.
  const bool own = !db.IsInTransaction();
  if (own) db.StartTrans(false);
  try {
    // The first observer to cancel ends the questioning, so those after it are not asked.
    ForEachObserver(aPrj, false, QnSenderOf(aCaller), [&](IQnProjectObserver& o) {
      o.BeforeCloseProject(cancel);
      return !cancel;
    });
  } catch (...) {
    if (own) db.RollbackTrans();
    throw;
  }
  if (own) {
    if (cancel)
      db.RollbackTrans();
    else
      db.CommitTrans();
  }
  if (cancel) return false;

  TQnBusyScope busy;
  // Runs after the observers' transaction has ended, so it normally opens its own and can clear
  // the pending-text flags. If it throws, nobody is told that the project closed.
  if (aSavePrj) SaveAllProjectData(aCaller, aPrj, true);

  // The recent projects list is a convenience: a failure here is logged and the closing goes on.
  try {
    if (TQnUserData* userData = QnAppServices()->GetUserData()) {
      TQnProjectInfo info;
      info.ProjectName = aPrj->Title();
      info.FileName = aPrj->FileName();
      info.Created = aPrj->CreatedTime();
      info.LastModified = aPrj->ModifiedTime();
      info.LastClosed = aPrj->LastClosedTime();
      userData->RecentProjects().SaveProjectInfo(info);
    }
  } catch (const std::exception& e) {
    logCaught(e, QStringLiteral("TQnProjectOperator.CloseProject (recent projects)"));
  }

  const TQnSender tabs = QnSenderOf(aCurrTabsForm);
  const TQnSender prjMgr = QnSenderOf(aPrjMgr);
  // Walks from the last observer to the first, leaving out the tabs form and the project manager,
  // which are called directly afterwards. Without the test they would be told twice.
  ForEachObserver(aPrj, true, QnSenderOf(aCaller), [&](IQnProjectObserver& o) {
    const TQnSender self = QnSenderOf(&o);
    if (self != tabs && self != prjMgr) o.AfterProjectClosed(aPrj, aIsReopening);
    return true;
  });
  // These two come last, the tabs form before the manager. They are told even when one of them is
  // aCaller, because the skip applies only to the walk above.
  if (aCurrTabsForm) aCurrTabsForm->AfterProjectClosed(aPrj, aIsReopening);
  if (aPrjMgr) aPrjMgr->AfterProjectClosed(aPrj, aIsReopening);
  return true;
}
