// The tabs pane in Word's windows over the recording site: an ordinary
// document gets no strip, a project's working document exactly one, made
// with its registry entry's main window and registered in the pane registry.
#include "InkharborTestSupport.h"

#include "AddinModule.h"
#include "AdxPaneInstanceMgrU.h"
#include "Inkharbor_IMPL.h"
#include "PaneClassRegistry.h"
#include "QnAppU.h"
#include "QnProjectOperatorU.h"
#include "TabsForm.h"
#include "TabsPane.h"
#include "WordApi.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace addintest;

namespace {

// Connects the add-in with the tabs pane class registered, and offers a temporary folder for
// projects and documents.
class TabsPaneTest : public InkharborTest {
protected:
  void SetUp() override {
    InkharborTest::SetUp();
    ASSERT_TRUE(Dir.isValid());
    Folder = QFileInfo(Dir.path()).canonicalFilePath();
    // Registered before Connect, so the pane class is already known when the add-in starts.
    addin::PaneClassRegistry::Register(inkharbor::kTabsPaneClass, [] { return new TPanTabs; }, &Tag);
    ASSERT_EQ(Connect(), com::S_OK);
  }
  void TearDown() override {
    InkharborTest::TearDown();
    // Only after the base class has torn down, so the factory stays available until then. The tag
    // picks out the registrations made in SetUp.
    addin::PaneClassRegistry::UnregisterAll(&Tag);
  }
  // Finds the pane by the document of its window. The result is null when no window matches or the
  // pane found is not a TPanTabs.
  TPanTabs* TabsPaneOf(const word::DocumentPtr& aDoc) const {
    for (const auto& p : Module().TaskPanes().TaskPaneInstances(pkTabs))
      if (p && p->WindowObj() && p->WindowObj()->Document() == aDoc) return qobject_cast<TPanTabs*>(p.data());
    return nullptr;
  }
  // Handling one posted event may post another, hence several passes. It doesn't wait for anything
  // that takes time; WaitUntil does that below.
  static void DeliverPosted() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  QTemporaryDir Dir;
  QString Folder;
  // Only its address matters, as the owner key in the pane class registry.
  int Tag = 0;
};

}  // namespace

TEST_F(TabsPaneTest, AnOrdinaryDocumentGetsNoStripAProjectsWorkingDocumentExactlyOne) {
  const word::DocumentPtr letter = app->Documents()->Open({WriteDocFileIn(Folder, QStringLiteral("Letter.docx"))});
  DeliverPosted();
  TPanTabs* letterPane = TabsPaneOf(letter);
  ASSERT_NE(letterPane, nullptr);
  EXPECT_EQ(letterPane->Caption(), QStringLiteral("Document Tabs"));
  EXPECT_FALSE(letterPane->Visible());
  // The ordinary document does have a pane, but a hidden one without a form.
  EXPECT_EQ(letterPane->GetTabsForm(), nullptr);

  const QString prjFile = Folder + QStringLiteral("/Novel.qnprj");
  // The project is saved before its working document is opened; both share the folder and the stem
  // Novel.
  ASSERT_TRUE(QnApp()->GetProjectOperator().CreateAndSaveNewProject(prjFile));
  const word::DocumentPtr doc =
      app->Documents()->Open({WriteDocFileIn(Folder, QStringLiteral("Novel_QNTempWorking.docx"))});
  DeliverPosted();
  TPanTabs* pane = TabsPaneOf(doc);
  ASSERT_NE(pane, nullptr);
  // The form may come later than the pane. An assertion, because the lines below dereference it.
  ASSERT_TRUE(qntest::WaitUntil([&] { return pane->Form() != nullptr; }));
  EXPECT_TRUE(pane->Visible());
  EXPECT_EQ(pane->height(), TPanTabs::cPaneHeight);
  EXPECT_EQ(TAdxPaneInstanceMgr::GetInstance()->GetTabsPane(doc), pane);
  EXPECT_EQ(pane->GetTabsFormObject(), pane->Form());
  EXPECT_EQ(pane->GetTabsForm()->ProjectObserver()->GetProjectObserverName(), QStringLiteral("TfrmTabs"));
  EXPECT_EQ(pane->Form()->parentWidget(), pane);
  TWordDocInfo* info = TAdxPaneInstanceMgr::GetInstance()->GetWordDocInfo(doc);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(pane->Form()->MainWin(), info->ProjectMainWin.get());
  // Shown again: still the one strip.
  pane->Hide();
  // Hiding and showing must reuse the form; a second one would raise the count of child forms to
  // 2.
  pane->Show();
  DeliverPosted();
  EXPECT_EQ(pane->findChildren<TfrmTabs*>().size(), 1);
  EXPECT_EQ(TabsPaneOf(letter)->GetTabsForm(), nullptr);
  TAdxPaneInstanceMgr::GetInstance()->UnregisterTaskPanes(doc);
}
