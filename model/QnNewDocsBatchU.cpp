/*
 * Add saves each document under a savepoint and puts its pointer in FMade only when that has
 * passed; a failing Commit or the destructor walks FMade backwards to take everything out again.
 * FOwnsTransaction decides how the file is undone, by rollback or row by row, and FTransactionLost
 * notes that the file has already undone it. FDone closes the batch, so that its documents are not
 * committed or undone a second time. Observers are called at the very end of Commit.
 */
#include "QnNewDocsBatchU.h"

#include "QnDocListU.h"
#include "QnDocU.h"
#include "QnDocsDbIntfU.h"
#include "QnProjectOperatorU.h"
#include "QnProjectU.h"
#include "ZuLogger.h"

#include <QBuffer>

#include <unordered_set>

namespace {

// Call it only inside a catch block: the bare throw picks up the exception being handled, and with
// none it would end the program. Logging has its own try because the callers are noexcept.
void logSwallowed(const QString& aWhat) noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    try {
      TZuLogger::LogCaughtException(ExceptionClassName(e), ExceptionMessage(e), aWhat);
    } catch (...) {
    }
  } catch (...) {
  }
}

// Runs in the constructor's initialiser list, so a missing project or database raises before a
// transaction is opened. The batch keeps only a reference: the project must hold its database for
// as long as the batch lives.
IDocsDb& dbOf(TQnProject* aPrj) {
  if (!aPrj || !aPrj->Db()) throw EInvalidOperation(QStringLiteral("The project has no project file"));
  return *aPrj->Db();
}

}  // namespace

TQnNewDocsBatch::TQnNewDocsBatch(TQnProject* aPrj, TQnSender aSender)
    : FPrj(aPrj), FSender(aSender), FDb(dbOf(aPrj)) {
  if (!FDb.IsInTransaction()) {
    FDb.StartTrans(false);
    FOwnsTransaction = true;
  }
}

TQnNewDocsBatch::~TQnNewDocsBatch() {
  if (!FDone) undo();
}

// The file is undone before memory, because DeleteDoc needs the ids of documents that discardAll
// frees.
void TQnNewDocsBatch::undo() noexcept {
  if (FOwnsTransaction) {
    try {
      FDb.RollbackTrans();
    } catch (...) {
      logSwallowed(QStringLiteral("TQnNewDocsBatch: rolling back"));
    }
  } else if (!FTransactionLost) {
    // The caller's transaction goes on: the rows go from it instead.
    for (auto doc = FMade.rbegin(); doc != FMade.rend(); ++doc) {
      try {
        FDb.DeleteDoc((*doc)->DocId(), false);
      } catch (...) {
        logSwallowed(QStringLiteral("TQnNewDocsBatch: deleting an unannounced document"));
      }
    }
  }
  discardAll();
}

void TQnNewDocsBatch::saveShiftedPositions() {
  // A document put before existing siblings moves them down: their stored
  // positions are written too (only those that changed), once per parent.
  std::unordered_set<TQnDoc*> made(FMade.begin(), FMade.end());
  std::unordered_set<TQnDoc*> done;
  // With A and B made under an existing folder P, and C under A, P is written once for A, B finds
  // it in done, and C is skipped because A is in made.
  for (TQnDoc* doc : FMade) {
    TQnDoc* parent = doc->Parent();
    if (!parent || made.count(parent) || !done.insert(parent).second) continue;
    FDb.SaveChildrenStructure(parent, false);
  }
}

void TQnNewDocsBatch::discardAll() noexcept {
  // The last made first: a child goes before the parent it was made under.
  for (auto doc = FMade.rbegin(); doc != FMade.rend(); ++doc) TQnProjectOperator::FreeDetachedSubtree(FPrj, *doc);
  FMade.clear();
}

TQnDoc* TQnNewDocsBatch::Add(std::unique_ptr<TQnDoc> aDoc, TQnDoc* aParent, TQnDoc* aPrevSibling,
                             const std::function<void(TQnDoc*, QBuffer*)>& aFill) {
  if (FDone || FTransactionLost)
    throw EInvalidOperation(QStringLiteral("The batch of new documents has ended"));
  // Tells who owns the document when something raises: while this is null aDoc still frees it,
  // after release() the catch block has to.
  TQnDoc* doc = nullptr;
  try {
    FDb.WrapWithSavepoint([&] {
      aDoc->SetDocId(FDb.GetNewDocId());
      doc = aDoc.release();
      aParent->AddChild(doc, aPrevSibling);
      TQnDocContentDict content(false, true);
      auto stream = std::make_unique<QBuffer>();
      QBuffer* buffer = stream.get();
      content.AddOrSetValue(doc, stream.release());
      aFill(doc, buffer);
      TQnProjectOperator().SaveNewDoc(FSender, FPrj, doc, &content, &FDb, false);
    });
  } catch (...) {
    // The failed document goes first, as its parent may be one that discardAll frees next.
    if (doc) TQnProjectOperator::FreeDetachedSubtree(FPrj, doc);
    if (!FDb.IsInTransaction()) {
      // The file could only undo the whole transaction: nothing of the
      // batch is left in it.
      FTransactionLost = true;
      discardAll();
    }
    throw;
  }
  FMade.push_back(doc);
  return doc;
}

void TQnNewDocsBatch::Commit() {
  if (FDone) return;
  FDone = true;
  if (FTransactionLost)
    throw EInOutError(QStringLiteral("The project file undid the whole transaction of the new documents; none was "
                                     "kept."));
  try {
    if (!FMade.empty()) FDb.WrapWithSavepoint([this] { saveShiftedPositions(); });
    if (FOwnsTransaction) FDb.CommitTrans();
  } catch (...) {
    // Not kept in the file, so not kept in memory either.
    undo();
    throw;
  }
  // From here Count() gives 0, also to an observer that asks during the calls below.
  const std::vector<TQnDoc*> made = std::move(FMade);
  FMade.clear();
  if (made.empty()) return;
  FPrj->SetContentModifiedInThisSession(true);
  TQnProjectOperator op;
  for (TQnDoc* doc : made) op.InformAllObserversNewDocInserted(FSender, FPrj, doc);
}

void TQnNewDocsBatch::CommitAndRethrow(std::exception_ptr aError) {
  try {
    Commit();
  } catch (Exception& commitError) {
    try {
      std::rethrow_exception(aError);
    } catch (const std::exception& e) {
      commitError.SetMessage(commitError.Message() + QStringLiteral("\r\n\r\n") + ExceptionMessage(e));
    } catch (...) {
    }
    // The inner handlers have ended, so this rethrows commitError, with its type kept and its text
    // extended, and not aError.
    throw;
  }
  std::rethrow_exception(aError);
}
