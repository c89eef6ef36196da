/*
 * Stands in for the main window and a tab kind by writing each call into a string list, and gives
 * the tests a window on a real project file. A test makes its window with NewWindow, drives it,
 * and then compares the recorded calls or the stored content. StoredContent and ExecOutside open
 * connections of their own, so they see and change only what is committed, apart from the
 * project's open transaction. The sheet owns the windows and has to go before the project does.
 */
#include "TabWindowTestSupport.h"

#include "QnDocU.h"
#include "SQLite3DbU.h"
#include "SQLite3StatementU.h"

#include <QIODevice>

namespace tabtest {

void TTabsMainWindow::SetTabCaption(int aIndex, const QString& aCaption) {
  Calls << QStringLiteral("SetTabCaption %1 %2").arg(aIndex).arg(aCaption);
}

void TTabsMainWindow::SetTabIcon(int aIndex, int aImageIndex) {
  Calls << QStringLiteral("SetTabIcon %1 %2").arg(aIndex).arg(aImageIndex);
}

bool TStubTabWindow::SupportsDoc(TQnProject*, TQnDoc* aDoc, TQnSelectorType) { return aDoc && aDoc->IsNormalDoc(); }

// The whole rest of the stream replaces Content, so a second load leaves nothing of the first.
bool TStubTabWindow::LoadDocFromStream(TQnDoc* aDoc, QIODevice& aStream) {
  Content = aStream.readAll();
  Calls << QStringLiteral("LoadDocFromStream %1 %2").arg(aDoc->Title(), QString::fromUtf8(Content));
  return true;
}

bool TStubTabWindow::SaveDocToStream(TQnDoc*, QIODevice& aStream, bool aForce) {
  // Recorded before the HasContent check, so a save that answers false shows up in Calls as well.
  Calls << QStringLiteral("SaveDocToStream%1").arg(aForce ? QStringLiteral(" forced") : QString());
  if (!HasContent) return false;
  aStream.write(Content);
  return true;
}

void TStubTabWindow::InitializeTabWindow(QWidget* aParent, TQnProject* aPrj, int aUidInDb, TQnDoc* aDoc, int aTag) {
  // What the first phase set up before the kind's own set-up runs.
  Calls << QStringLiteral("InitializeTabWindow parent:%1 prj:%2 uid:%3 doc:%4 tag:%5 visible:%6 permanent:%7")
               .arg(aParent == parentWidget() && geometry() == aParent->rect() ? "filled" : "other")
               .arg(aPrj == Project() ? "set" : "other")
               .arg(aUidInDb)
               .arg(aDoc ? aDoc->Title() : QStringLiteral("nil"))
               .arg(aTag)
               .arg(isVisibleTo(aParent) ? "yes" : "no")
               .arg(IsPermanentTab() ? "yes" : "no");
}

// The base runs first; the entry is added only if it returns without raising.
void TStubTabWindow::UpdateFontSize(int aBaseFontSize, int aScaledFontSize, float aScale) {
  TfrmTabWindowBase::UpdateFontSize(aBaseFontSize, aScaledFontSize, aScale);
  Calls << QStringLiteral("UpdateFontSize %1 %2 %3").arg(aBaseFontSize).arg(aScaledFontSize).arg(aScale);
}

void TabWindowTest::SetUp() {
  optest::OperatorTest::SetUp();
  OpenProject();
  Sheet = std::make_unique<QWidget>();
  Sheet->resize(640, 480);
}

void TabWindowTest::TearDown() {
  // Goes before the base tears down the project that the windows refer to.
  Sheet.reset();  // the windows with it
  optest::OperatorTest::TearDown();
}

TStubTabWindow* TabWindowTest::NewWindow(TQnDoc* aDoc) {
  // The cast holds because the kind passed in is the stub's own.
  auto* window = static_cast<TStubTabWindow*>(TfrmTabWindowBase::Create(
      TabWindowKindOf<TStubTabWindow>(), Sheet.get(), MainWin, Sheet.get(), Prj.get(), -1, aDoc, 0, false));
  Prj->RegisterObserver(window->ProjectObserver());
  return window;
}

QByteArray TabWindowTest::StoredContent(const TQnDoc* aDoc) const {
  TSqlDbConnection c(File);
  c.Connect(true, true);
  auto stmt = c.Prepare(QStringLiteral("select Content from Docs where DocId = ?"));
  stmt->BindAll({aDoc->DocId()});
  // A missing row and empty content both come back as an empty array; a test that deletes the row
  // relies on this.
  return stmt->Step() ? stmt->ColumnBlob(0) : QByteArray();
}

void TabWindowTest::ExecOutside(const QString& aSql, const TSqlValues& aValues) const {
  TSqlDbConnection c(File);
  c.Connect(true);
  c.ExecuteNoResult(aSql, aValues);
}

}  // namespace tabtest
