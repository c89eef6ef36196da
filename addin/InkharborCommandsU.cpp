// TAddInModule's declarations (ribbon tab, command-bar menu, pane kinds),
// the project commands they are bound to, the rule that keeps the pane
// toggles in step with the active window's project, and the module's pane
// lookups.
#include "Inkharbor_IMPL.h"

#include "AdxPaneInstanceMgrU.h"
#include "ImagesModuleU.h"
#include "InkharborControlIdsU.h"
#include "OpenPrjForm.h"
#include "PrjMgrPaneIntfU.h"
#include "QnAppU.h"
#include "TaskPane.h"
#include "WordApi.h"
#include "WordHelperU.h"
#include "crash/CrashReporter.h"

#include <QIcon>
#include <QPixmap>

using namespace inkharbor;

namespace {
constexpr QLatin1String cImages24("lstCommon24");
}

void TAddInModule::declareRibbon() {
  addin::RibbonTab& tab = AddRibbonTab(ids::RibbonTab, QStringLiteral("Quillnest"));
  addin::Control& projects = tab.AddGroup(ids::GroupProjects, QStringLiteral("Projects"));
  projects.AddButton(ids::BtnOpenProject, QStringLiteral("&Open Project"), cImages24, 2).OnClick = [this] {
    OpenProject();
  };
  projects.AddButton(ids::BtnNewProject, QStringLiteral("Create &New Project"), cImages24, 3).OnClick = [this] {
    CreateNewProject();
  };
  projects.AddButton(ids::BtnCloseProject, QStringLiteral("&Close Project"), cImages24, 11);
  addin::Control& panes = tab.AddGroup(ids::GroupPanes, QStringLiteral("Panes"));
  panes.AddButton(ids::BtnToggleLeftPane, QStringLiteral("Toggle &Left Pane"));
  panes.AddButton(ids::BtnToggleRightPane, QStringLiteral("Toggle &Right Pane"));
  addin::Control& help = tab.AddGroup(ids::GroupHelp, QString());
  help.AddButton(ids::BtnOpenManual, QStringLiteral("Open the Manual"), cImages24, 5);
  help.AddButton(ids::BtnAbout, QStringLiteral("&About..."), cImages24, 4);
  help.AddButton(ids::BtnDebug, QStringLiteral("DEBUG")).SetVisible(false);
  addin::Control& more = tab.AddGroup(ids::GroupMore, QStringLiteral("More"));
  more.AddMenu(ids::MenuTools, QStringLiteral("Tools"))
      .AddButton(ids::BtnCopySystemInfo, QStringLiteral("Copy &System Info"));
  more.AddButton(ids::BtnScaleFontSize, QStringLiteral("Scale Font Size"), cImages24, 15).SetVisible(false);
  more.AddButton(ids::BtnCheckForUpdates, QStringLiteral("Check for Updates"), cImages24, 21);

  SetImageProvider([](const QString& aList, int aIndex) -> QIcon {
    if (aList != cImages24 || aIndex < 0 || !dmImages()) return {};
    return QIcon(QPixmap::fromImage(dmImages()->GetCommonIconBmp24(aIndex)));
  });
}

void TAddInModule::declareMenu() {
  // Placed after Word's File, Edit, View, Tools and Help menus.
  addin::CommandBarPopup& popup =
      AddCommandBarPopup(ids::MenuBar, ids::Popup, QStringLiteral("&Quillnest"), {30002, 30003, 30004, 30007, 30010});
  const bool temporary = true, groupLine = true;
  popup.AddItem(ids::ItemNewProject, QStringLiteral("Create &New Project"), {}, false, temporary).OnClick = [this] {
    CreateNewProject();
  };
  popup.AddItem(ids::ItemOpenProject, QStringLiteral("&Open Project"), {}, false, temporary).OnClick = [this] {
    OpenProject();
  };
  popup.AddItem(ids::ItemCloseProject, QStringLiteral("&Close Project"));
  popup.AddItem(ids::ItemToggleLeftPane, QStringLiteral("Toggle &Left Pane"), QStringLiteral("Shift+F12"), groupLine,
                temporary);
  popup.AddItem(ids::ItemToggleRightPane, QStringLiteral("Toggle &Right Pane"), QStringLiteral("Shift+F11"), false,
                temporary);
  popup.AddItem(ids::ItemOpenManual, QStringLiteral("Open the Manual"), {}, groupLine);
  popup.AddItem(ids::ItemAbout, QStringLiteral("&About Quillnest"));
  popup.AddMenu(ids::ItemTools, QStringLiteral("Tools"))
      .AddItem(ids::ItemCopySystemInfo, QStringLiteral("&Copy System Info"));
  popup.AddItem(ids::ItemCheckForUpdates, QStringLiteral("Check for Updates"));
}

void TAddInModule::declarePanes() {
  using addin::PanePosition;
  const int sidePane = addin::AlwaysShowHeader | addin::AllowMinimizedState | addin::RestoreFromMinimizedState |
                       addin::UseOfficeThemeForBackground | addin::Splitter | addin::RegionBorder;
  TaskPanes().AddKind({kPrjMgrPaneClass, PanePosition::Left, {PanePosition::Left}, sidePane});
  TaskPanes().AddKind(
      {kMetaDataPaneClass, PanePosition::Right, {PanePosition::Right}, sidePane | addin::MinimizedByDefault});
  TaskPanes().AddKind({kTabsPaneClass, PanePosition::Top, {PanePosition::Top}, addin::UseOfficeThemeForBackground, 28});

  // The framework's three events: none cancels a pane, an error is the
  // module's to report, and nothing follows a pane's creation.
  TaskPanes().OnBeforeInstanceCreate = [](int, const word::WindowPtr&, bool&) {};
  TaskPanes().OnError = [](const std::exception& e, bool& handled) {
    handled = true;
    qn::ReportException(e, QStringLiteral("TAddInModule.TaskPanes"));
  };
  TaskPanes().OnAfterPaneCreate = [](addin::TaskPane*) {};
}

void TAddInModule::UpdateMenuState() {
  try {
    // Without a valid active document there is no project either, and the
    // toggles are disabled rather than left as they were.
    const bool hasProject = CurrentProject() != nullptr;
    if (TMSWordHelper::IsWord2007OrAbove(WordApp())) {
      for (QLatin1String id : {ids::BtnToggleLeftPane, ids::BtnToggleRightPane})
        if (addin::Control* c = Ribbon()->Find(QString(id))) c->SetEnabled(hasProject);
    } else {
      const auto& items = Menu()->Children();
      for (int i : {2, 3})
        if (i < items.size()) items[i]->SetEnabled(hasProject);
    }
  } catch (...) {
    // The menu state is cosmetic: a failure leaves it as it was.
  }
}

void TAddInModule::OpenProject() {
  QString file;
  if (TfrmOpenPrj::Execute(GetPrjMgrPane(nullptr), file)) OpenProjectFile(file);
}

void TAddInModule::CreateNewProject() { QnApp()->TryCreateNewProject(GetPrjMgrPane(nullptr)); }

TQnProject* TAddInModule::CurrentProject() {
  auto* pane = dynamic_cast<IPrjMgrPane*>(GetPrjMgrPane(nullptr));
  IPrjMgrForm* form = pane ? pane->GetPrjMgrForm() : nullptr;
  return form ? form->GetProject() : nullptr;
}

word::DocumentPtr TAddInModule::ActiveDocument() const {
  const word::ApplicationPtr app = WordApp();
  if (!app || !TMSWordHelper::IsActiveWordDocumentValid(app)) return nullptr;
  return app->ActiveDocument();
}

addin::TaskPane* TAddInModule::lookupPane(int aKind, const word::DocumentPtr& aDoc) {
  if (!aDoc || !ActiveDocument()) return nullptr;
  TAdxPaneInstanceMgr* registry = TAdxPaneInstanceMgr::GetInstance();
  if (TWordDocInfo* info = registry->GetWordDocInfo(aDoc)) {
    addin::TaskPane* known = aKind == pkPrjMgr    ? info->PrjMgrPane.data()
                             : aKind == pkTabs    ? info->TabsPane.data()
                                                  : info->MetaDataPane.data();
    if (known) return known;
  }
  addin::TaskPane* current = TaskPanes().CurrentTaskPaneInstance(aKind);
  if (!current) return nullptr;
  switch (aKind) {
    case pkPrjMgr: registry->RegisterPrjMgrPane(WordApp(), aDoc, current); break;
    case pkTabs: registry->RegisterTabsPane(WordApp(), aDoc, current); break;
    default: registry->RegisterMetaDataPane(WordApp(), aDoc, current); break;
  }
  return current;
}

addin::TaskPane* TAddInModule::GetPrjMgrPane(const word::DocumentPtr& aDoc) {
  return lookupPane(pkPrjMgr, aDoc ? aDoc : ActiveDocument());
}

addin::TaskPane* TAddInModule::GetTabsPane(const word::DocumentPtr& aDoc) { return lookupPane(pkTabs, aDoc); }

addin::TaskPane* TAddInModule::GetMetaDataPane(const word::DocumentPtr& aDoc) { return lookupPane(pkMetaData, aDoc); }
