// TQnNewDocsBatch: many new documents saved with one commit.
//
// Saved alone, every new document costs a synced commit of the project file;
// an import that makes hundreds of documents would spend most of its time
// waiting for the disk. A batch opens one transaction (when none is open)
// and commits its documents together. Each document is saved under a
// savepoint of its own: one that fails leaves nothing of itself in the file
// or in the tree, and the documents made before it stay.
//
// The observers hear of the documents after the commit, in the order they
// were made (a parent before its children), so none is ever told of a
// document the file does not hold. Inside a caller's transaction there is
// nothing to commit: they hear of them when the batch is committed.
//
// Use: construct, Add each document, then Commit; after a failure of one
// document, CommitAndRethrow keeps the ones before it. Main thread only.
#pragma once

#include "QnProjectObserverU.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class IDocsDb;
class QBuffer;
class TQnDoc;
class TQnProject;

class TQnNewDocsBatch {
public:
  // Opens the transaction when none is open; raises when it cannot.
  TQnNewDocsBatch(TQnProject* aPrj, TQnSender aSender);
  // A batch not committed undoes its documents: it rolls back the
  // transaction it opened (inside a caller's transaction it deletes their
  // rows), and they leave the tree unannounced.
  ~TQnNewDocsBatch();
  TQnNewDocsBatch(const TQnNewDocsBatch&) = delete;
  TQnNewDocsBatch& operator=(const TQnNewDocsBatch&) = delete;

  // Gives aDoc a new id, links it under aParent after aPrevSibling (first
  // when nil), lets aFill write its content (aFill may raise) and saves it
  // with that content; returns it. When any of that raises, nothing of aDoc
  // stays in the file or the tree (it is freed) and the exception
  // propagates. Should the file only be able to undo the whole transaction,
  // every document of the batch leaves the tree with it.
  TQnDoc* Add(std::unique_ptr<TQnDoc> aDoc, TQnDoc* aParent, TQnDoc* aPrevSibling,
              const std::function<void(TQnDoc*, QBuffer*)>& aFill);

  // Commits the transaction the batch opened, then tells the observers
  // (AfterNewDocInserted, skipping the sender). A commit that fails, or a
  // transaction the file undid as a whole, takes the batch's documents out
  // of the tree, tells nobody and raises.
  void Commit();
  // After aError ended the making of documents: commits what was made and
  // raises aError. When the commit fails its error is raised instead, with
  // aError's text appended, so neither goes unreported.
  [[noreturn]] void CommitAndRethrow(std::exception_ptr aError);

  // The documents made and kept so far.
  int Count() const { return int(FMade.size()); }

private:
  // Takes the batch's documents out of the file (rolling back the
  // transaction it opened, or deleting their rows from the caller's) and
  // out of the tree.
  void undo() noexcept;
  void discardAll() noexcept;
  void saveShiftedPositions();

  TQnProject* FPrj;
  TQnSender FSender;
  IDocsDb& FDb;
  bool FOwnsTransaction = false;
  bool FTransactionLost = false;
  bool FDone = false;
  std::vector<TQnDoc*> FMade;
};
