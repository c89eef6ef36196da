#include "ModelTestSupport.h"

namespace qnmodeltest {

TQnDoc* AddDoc(TQnDoc* aParent, const QString& aTitle, TQnDocType aType) {
  auto* doc = new TQnDoc(aParent->RootDoc());
  doc->SetDocType(aType);
  doc->SetTitle(aTitle);
  aParent->AddChild(doc, aParent->GetLastChild());
  return doc;
}

QStringList Titles(const TQnDocList& aList) {
  QStringList out;
  for (TQnDoc* d : aList) out << d->Title();
  return out;
}

QStringList ChildTitles(const TQnDoc* aParent) {
  QStringList out;
  for (TQnDoc* c = aParent->FirstChild(); c; c = c->NextSibling()) out << c->Title();
  return out;
}

bool TFakeDocsDb::SaveChildrenStructure(TQnDoc* aParentDoc, bool aRecursive) {
  Calls << QStringLiteral("SaveChildrenStructure(%1,%2)").arg(aParentDoc->DocId()).arg(aRecursive);
  return true;
}

void TFakeDocsDb::SaveNewDoc(TQnDoc* aDoc, TQnDocContentDict*, bool aSaveChildren, TQnProject*, qint64 aParentId) {
  if (FailSaveNewDoc) throw Exception(QStringLiteral("disk full"));
  Calls << QStringLiteral("SaveNewDoc(%1,%2,%3)").arg(aDoc->DocId()).arg(aSaveChildren).arg(aParentId);
}

void TFakeDocsDb::StartTrans(bool) { InTransaction = true; }

void TFakeDocsDb::CommitTrans() {
  if (InTransaction) ++Commits;
  InTransaction = false;
}

void TFakeDocsDb::RollbackTrans() {
  if (InTransaction) ++Rollbacks;
  InTransaction = false;
}

void TFakeDocsDb::WrapWithTransaction(const std::function<void()>& aProc) {
  if (InTransaction) {
    aProc();
    return;
  }
  StartTrans(false);
  try {
    aProc();
  } catch (...) {
    RollbackTrans();
    throw;
  }
  CommitTrans();
}

}  // namespace qnmodeltest
