/*
 * Builds small document trees and turns lists of them into titles, so that a test can compare
 * whole results as text. The fake database methods here write their arguments into Calls, where a
 * test can check what the model asked for.
 */
#include "ModelTestSupport.h"

namespace qnmodeltest {

TQnDoc* AddDoc(TQnDoc* aParent, const QString& aTitle, TQnDocType aType) {
  auto* doc = new TQnDoc(aParent->RootDoc());
  doc->SetDocType(aType);
  doc->SetTitle(aTitle);
  // Inserting after the current last child keeps siblings in the order of the calls.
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
  Calls << QStringLiteral("SaveNewDoc(%1,%2,%3)").arg(aDoc->DocId()).arg(aSaveChildren).arg(aParentId);
}

}  // namespace qnmodeltest
