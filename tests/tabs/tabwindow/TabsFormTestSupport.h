// Helpers of the tab strip tests: stub tab kinds (a saved document tab, a
// folder tab that is not saved, an any-file tab, a kind whose set-up
// raises, a tab that closes itself when its document is deleted), a main
// window that forwards the strip's operations to the strip, and a fixture
// with a real project file and a strip registered with its project.
#pragma once

#include "NullHostApp.h"
#include "TabWindowTestSupport.h"
#include "TabsForm.h"

namespace tabtest {

// What every stub records: activation and deactivation.
class TRecordingTab : public TfrmTabWindowBase {
public:
  using TfrmTabWindowBase::TfrmTabWindowBase;
  QStringList Calls;
  bool ActivateTab() override;
  void DeactivateTab() override;
};

// Plain documents whose title does not start with "Any"; saved, with the
// document id as its setting.
class TSavedTab : public TRecordingTab {
public:
  using TRecordingTab::TRecordingTab;
  static QString ClassName() { return QStringLiteral("TSavedTab"); }
  static bool SupportsDoc(TQnProject*, TQnDoc* aDoc, TQnSelectorType);
  bool TabStateCanBeSaved() override { return true; }
  void SaveTabSettings(IDocsDb* aDb, int aTabUID) override;
};

// Folders, and any document selected from the corkboard; never saved.
class TFolderTab : public TRecordingTab {
public:
  using TRecordingTab::TRecordingTab;
  static QString ClassName() { return QStringLiteral("TFolderTab"); }
  static bool SupportsDoc(TQnProject*, TQnDoc* aDoc, TQnSelectorType aSelector);
};

// Every plain document; the tab that is always replaced.
class TAnyFileTab : public TSavedTab {
public:
  using TSavedTab::TSavedTab;
  static QString ClassName() { return QStringLiteral("TAnyFileTab"); }
  static bool SupportsDoc(TQnProject*, TQnDoc* aDoc, TQnSelectorType);
  bool IsAnyFileTabWindow() override { return true; }
};

// Its set-up raises.
class TRaisingTab : public TRecordingTab {
public:
  using TRecordingTab::TRecordingTab;
  static QString ClassName() { return QStringLiteral("TRaisingTab"); }
  void InitializeTabWindow(QWidget*, TQnProject*, int, TQnDoc*, int) override;
};

// Closes its own tab when its document is about to be deleted, and goes on
// using itself afterwards, as a corkboard does.
class TSelfClosingTab : public TRecordingTab {
public:
  using TRecordingTab::TRecordingTab;
  static QString ClassName() { return QStringLiteral("TSelfClosingTab"); }
  void BeforeDocDeleted(TQnDoc* aDoc, bool& aCancel) override;
};

// The strip's operations go to Strip; the cover's switching is recorded.
class TStripMainWindow : public outlinetest::TRecordingMainWindow {
public:
  TfrmTabs* Strip = nullptr;
  QWidget* Cover = nullptr;

  bool ActivateDocumentTabWindow(TQnDoc* aDoc) override { return Strip->ActivateDocumentTabWindow(aDoc); }
  int GetTabIndxByTabWindow(QWidget* aWindow) override { return Strip->GetTabIndxByTabWindow(aWindow); }
  void SetTabCaption(int aIndex, const QString& aCaption) override { Strip->SetTabCaption(aIndex, aCaption); }
  void SetTabIcon(int aIndex, int aImage) override { Strip->SetTabIcon(aIndex, aImage); }
  bool IsTabWindowActive(QWidget* aWindow) override { return Strip->IsTabWindowActive(aWindow); }
  bool CloseTabWindow(int aIndex, bool aClosing, bool aReuse) override {
    return Strip->CloseTabWindow(aIndex, aClosing, aReuse);
  }
  QWidget* GetActiveTabWindow() override { return Strip->GetActiveTabWindow(); }
  QWidget* GetTabWindowByDoc(TQnDoc* aDoc) override { return Strip->GetTabWindowByDoc(aDoc); }
  void ToggleWordWindowCover(bool aShow) override { Calls << QStringLiteral("cover %1").arg(aShow ? "on" : "off"); }
  QWidget* GetWordWindowCover() override { return Cover; }
  ITabStripForm* GetTabsForm() override { return Strip; }
};

// Word's window is in front while Foreground says so.
class TStripHost : public qntest::TNullHostApp {
public:
  bool Foreground = true;
  bool Raise = false;  // IsWordWindowForeground raises
  int ActivateTabsPaneCalls = 0;
  bool IsWordWindowForeground() override;
  void ActivateTabsPane() override { ++ActivateTabsPaneCalls; }
};

// The kinds registered once per program, in the order that decides.
void RegisterStubKinds();

class TabsFormTest : public TabWindowTest {
public:
  void SetUp() override;
  void TearDown() override;

  // A strip registered with Prj, as the main window registers it.
  void NewStrip();
  void FreeStrip();
  TRecordingTab* Tab(int aIndex) const { return static_cast<TRecordingTab*>(Strip->TabWindow(aIndex)); }
  // The captions of the tabs, the active one marked with "*".
  QStringList Captions() const;
  TfrmTabWindowBase* AddTab(TfrmTabWindowBaseClass aKind, TQnDoc* aDoc, bool aMakeActive = true,
                            bool aPermanent = false);

  std::shared_ptr<TStripHost> Host = std::make_shared<TStripHost>();
  IHostAppPtr PreviousHost;
  std::shared_ptr<TStripMainWindow> StripWin = std::make_shared<TStripMainWindow>();
  TfrmTabs* Strip = nullptr;
};

}  // namespace tabtest
