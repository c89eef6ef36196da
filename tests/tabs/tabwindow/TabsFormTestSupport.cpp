/*
 * Gives the strip tests small tab kinds, a host that can be made to raise, and a strip wired to a
 * real project. The kinds record activation and then run the base behaviour, so the strip works on
 * real windows. The fixture registers the kinds, makes the strip and registers it with the
 * project; on the way down the strip goes first.
 */
#include "TabsFormTestSupport.h"

#include "QnDocU.h"
#include "QnDocsDbIntfU.h"
#include "QnProjectU.h"
#include "SysUtilsU.h"
#include "TabWindowClassProviderU.h"

namespace tabtest {

bool TStripHost::IsWordWindowForeground() {
  if (Raise) throw Exception(QStringLiteral("no window"));
  return Foreground;
}

bool TRecordingTab::ActivateTab() {
  Calls << QStringLiteral("ActivateTab");
  return TfrmTabWindowBase::ActivateTab();
}

void TRecordingTab::DeactivateTab() {
  Calls << QStringLiteral("DeactivateTab");
  TfrmTabWindowBase::DeactivateTab();
}

bool TSavedTab::SupportsDoc(TQnProject*, TQnDoc* aDoc, TQnSelectorType) {
  // "Any.zip" is refused here, so it falls through to TAnyFileTab, while "A" stops at this kind.
  return aDoc && aDoc->IsNormalDoc() && !aDoc->Title().startsWith(QLatin1String("Any"));
}

void TSavedTab::SaveTabSettings(IDocsDb* aDb, int aTabUID) {
  if (CurrDoc()) aDb->SaveTabSetting(aTabUID, QStringLiteral("DocId"), QString::number(CurrDoc()->DocId()));
}

bool TFolderTab::SupportsDoc(TQnProject*, TQnDoc* aDoc, TQnSelectorType aSelector) {
  // TSavedTab is asked earlier, so a plain document picked from the corkboard gets here only if
  // its title starts with "Any".
  return aDoc && (!aDoc->IsNormalDoc() || aSelector == TQnSelectorType::stCorkboard);
}

bool TAnyFileTab::SupportsDoc(TQnProject*, TQnDoc* aDoc, TQnSelectorType) { return aDoc && aDoc->IsNormalDoc(); }

void TRaisingTab::InitializeTabWindow(QWidget*, TQnProject*, int, TQnDoc*, int) {
  throw Exception(QStringLiteral("cannot show it"));
}

void TSelfClosingTab::BeforeDocDeleted(TQnDoc* aDoc, bool& aCancel) {
  if (aDoc != CurrDoc()) return;
  // The index is looked up at the moment of closing, since other tabs may have moved it.
  MainWin()->CloseTabWindow(MainWin()->GetTabIndxByTabWindow(this), false, false);
  // Still running: the window must still be there.
  Calls << QStringLiteral("closed itself");
  SetCurrDoc(nullptr);
  aCancel = false;
}

void RegisterStubKinds() {
  // The provider is shared by all tests, and SetUp comes here each time; repeated registrations
  // answer false and change nothing.
  TTabWindowClassProvider& kinds = TTabWindowClassProvider::GetInst();
  kinds.RegisterFormClass(TabWindowKindOf<TSavedTab>());
  kinds.RegisterFormClass(TabWindowKindOf<TFolderTab>());
  kinds.RegisterFormClass(TabWindowKindOf<TAnyFileTab>());
}

void TabsFormTest::SetUp() {
  TabWindowTest::SetUp();
  PreviousHost = SetHostApp(Host);
  RegisterStubKinds();
  NewStrip();
}

void TabsFormTest::TearDown() {
  FreeStrip();
  SetHostApp(PreviousHost);
  TabWindowTest::TearDown();
}

void TabsFormTest::NewStrip() {
  // The old pointer is overwritten, so FreeStrip has to run before a second call.
  Strip = new TfrmTabs(nullptr, StripWin);
  Strip->SetProjectOperator(&Op);
  Strip->resize(800, 28);
  StripWin->Strip = Strip;
  // The deleter does nothing, because the observer belongs to the strip and must not be deleted
  // through this pointer.
  Prj->RegisterObserver(std::shared_ptr<IQnProjectObserver>(Strip->ProjectObserver(), [](IQnProjectObserver*) {}));
}

void TabsFormTest::FreeStrip() {
  // Strip is already null while the destructor runs, but StripWin still points at the strip, so
  // windows being destroyed can still call through it.
  delete std::exchange(Strip, nullptr);
  StripWin->Strip = nullptr;
}

QStringList TabsFormTest::Captions() const {
  QStringList captions;
  for (int i = 0; i < Strip->Count(); ++i)
    captions << Strip->TabCaption(i) + (i == Strip->ActiveIndex() ? QStringLiteral("*") : QString());
  return captions;
}

TfrmTabWindowBase* TabsFormTest::AddTab(TfrmTabWindowBaseClass aKind, TQnDoc* aDoc, bool aMakeActive,
                                        bool aPermanent) {
  return Strip->AddTab(aKind, Prj.get(), -1, -1, aMakeActive, aDoc, 0, aPermanent);
}

}  // namespace tabtest
