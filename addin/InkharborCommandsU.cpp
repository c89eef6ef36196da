// TAddInModule's declarations (ribbon tab, command-bar menu, pane kinds),
// the commands they are bound to (the ribbon and the menu call the same
// workers), the rule that keeps the pane toggles in step with the active
// window's project, and the module's pane lookups.
#include "Inkharbor_IMPL.h"

#include "AboutFormU.h"
#include "AdxPaneInstanceMgrU.h"
#include "AppContextU.h"
#include "AppUtilsU.h"
#include "ImagesModuleU.h"
#include "InkharborControlIdsU.h"
#include "OpenPrjForm.h"
#include "LocalizedConstU.h"
#include "PrjMgrPaneIntfU.h"
#include "ProjectMainWindowIntfU.h"
#include "QnAppU.h"
#include "TaskPane.h"
#include "WordApi.h"
#include "WordHelperU.h"
#include "ZuNotificationWindowHelper.h"
#include "ZuScaleUIForm.h"
#include "ZuSysUtilsSystem.h"
#include "crash/CrashReporter.h"

#include <QIcon>
#include <QPixmap>

using namespace inkharbor;

namespace {
// The buttons and the image provider must use the same list name, as the provider returns an empty
// icon for any other.
constexpr QLatin1String cImages24("lstCommon24");

// A function-local static exists from the first call on, so the dialog can be set whatever the
// order of static initialisation.
TVersionCheckDialog& VersionCheckDialog() {
  static TVersionCheckDialog dialog;
  return dialog;
}
// Counts the CheckForUpdates calls made while no dialog was set, which makes such a call
// observable although it shows nothing.
int gVersionCheckDialogRunsWithoutDialog = 0;
}  // namespace

void inkharbor::SetVersionCheckDialog(TVersionCheckDialog aDialog) { VersionCheckDialog() = std::move(aDialog); }

int inkharbor::VersionCheckDialogRunsWithoutDialog() { return gVersionCheckDialogRunsWithoutDialog; }

// The handlers capture this, so the controls must not call them after the module is gone. The
// number after cImages24 is a picture index in lstCommon24, resolved by the image provider set at
// the end; changing the order of that strip changes the buttons' pictures.
void TAddInModule::declareRibbon() {
  addin::RibbonTab& tab = AddRibbonTab(ids::RibbonTab, QStringLiteral("Quillnest"));
  addin::Control& projects = tab.AddGroup(ids::GroupProjects, QStringLiteral("Projects"));
  projects.AddButton(ids::BtnOpenProject, QStringLiteral("&Open Project"), cImages24, 2).OnClick = [this] {
    OpenProject();
  };
  projects.AddButton(ids::BtnNewProject, QStringLiteral("Create &New Project"), cImages24, 3).OnClick = [this] {
    CreateNewProject();
  };
  projects.AddButton(ids::BtnCloseProject, QStringLiteral("&Close Project"), cImages24, 11).OnClick = [this] {
    CloseCurrentProject();
  };
  addin::Control& panes = tab.AddGroup(ids::GroupPanes, QStringLiteral("Panes"));
  panes.AddButton(ids::BtnToggleLeftPane, QStringLiteral("Toggle &Left Pane")).OnClick = [this] {
    TogglePrjMgrPane();
  };
  panes.AddButton(ids::BtnToggleRightPane, QStringLiteral("Toggle &Right Pane")).OnClick = [this] {
    ToggleCurrentMetaDataPane();
  };
  addin::Control& help = tab.AddGroup(ids::GroupHelp, QString());
  help.AddButton(ids::BtnOpenManual, QStringLiteral("Open the Manual"), cImages24, 5).OnClick = [this] {
    OpenManual();
  };
  help.AddButton(ids::BtnAbout, QStringLiteral("&About..."), cImages24, 4).OnClick = [this] { ShowAbout(); };
  addin::Control& debug = help.AddButton(ids::BtnDebug, QStringLiteral("DEBUG"));
  debug.SetVisible(false);
  debug.OnClick = [] {};
  addin::Control& more = tab.AddGroup(ids::GroupMore, QStringLiteral("More"));
  more.AddMenu(ids::MenuTools, QStringLiteral("Tools"))
      .AddButton(ids::BtnCopySystemInfo, QStringLiteral("Copy &System Info"))
      .OnClick = [this] { CopySystemInfo(); };
  addin::Control& scale = more.AddButton(ids::BtnScaleFontSize, QStringLiteral("Scale Font Size"), cImages24, 15);
  scale.SetVisible(false);
  scale.OnClick = [this] { ShowScaleUIForm(); };
  more.AddButton(ids::BtnCheckForUpdates, QStringLiteral("Check for Updates"), cImages24, 21).OnClick = [this] {
    CheckForUpdates();
  };

  // Looks up dmImages() at each request instead of keeping the pointer, because the images may not
  // exist yet or may already be gone. No transparent colour is passed, so the icon comes back
  // opaque over the window background. An index past the end gives a null image and thus an empty
  // icon.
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
  popup.AddItem(ids::ItemCloseProject, QStringLiteral("&Close Project")).OnClick = [this] { CloseCurrentProject(); };
  popup.AddItem(ids::ItemToggleLeftPane, QStringLiteral("Toggle &Left Pane"), QStringLiteral("Shift+F12"), groupLine,
                temporary)
      .OnClick = [this] { TogglePrjMgrPane(); };
  popup.AddItem(ids::ItemToggleRightPane, QStringLiteral("Toggle &Right Pane"), QStringLiteral("Shift+F11"), false,
                temporary)
      .OnClick = [this] { ToggleCurrentMetaDataPane(); };
  popup.AddItem(ids::ItemOpenManual, QStringLiteral("Open the Manual"), {}, groupLine).OnClick = [this] {
    OpenManual();
  };
  popup.AddItem(ids::ItemAbout, QStringLiteral("&About Quillnest")).OnClick = [this] { ShowAbout(); };
  popup.AddMenu(ids::ItemTools, QStringLiteral("Tools"))
      .AddItem(ids::ItemCopySystemInfo, QStringLiteral("&Copy System Info"))
      .OnClick = [this] { CopySystemInfo(); };
  popup.AddItem(ids::ItemCheckForUpdates, QStringLiteral("Check for Updates")).OnClick = [this] {
    CheckForUpdates();
  };
}

void TAddInModule::declarePanes() {
  using addin::PanePosition;
  // Shared by the two side panes, so a flag changed here affects both; the metadata pane adds
  // MinimizedByDefault to it.
  const int sidePane = addin::AlwaysShowHeader | addin::AllowMinimizedState | addin::RestoreFromMinimizedState |
                       addin::UseOfficeThemeForBackground | addin::Splitter | addin::RegionBorder;
  TaskPanes().AddKind({kPrjMgrPaneClass, PanePosition::Left, {PanePosition::Left}, sidePane});
  TaskPanes().AddKind(
      {kMetaDataPaneClass, PanePosition::Right, {PanePosition::Right}, sidePane | addin::MinimizedByDefault});
  // Takes none of the side panes' header, minimize, splitter or border flags, just the theme
  // background.
  TaskPanes().AddKind({kTabsPaneClass, PanePosition::Top, {PanePosition::Top}, addin::UseOfficeThemeForBackground, 28});

  // The framework's three events: none cancels a pane, an error is the
  // module's to report, and nothing follows a pane's creation.
  TaskPanes().OnBeforeInstanceCreate = [](int, const word::WindowPtr&, bool&) {};
  TaskPanes().OnError = [](const std::exception& e, bool& handled) {
    // Set before reporting, so the error already counts as handled should the report itself throw.
    handled = true;
    qn::ReportException(e, QStringLiteral("TAddInModule.TaskPanes"));
  };
  TaskPanes().OnAfterPaneCreate = [](addin::TaskPane*) {};
}

// Asking for the current project goes through lookupPane, so this call can also register the
// active document's pane.
void TAddInModule::UpdateMenuState() {
  try {
    // Without a valid active document there is no project either, and the
    // toggles are disabled rather than left as they were.
    const bool hasProject = CurrentProject() != nullptr;
    // The ribbon exists from Word 2007 on. Its toggles are found by id, so regrouping the buttons
    // does not matter here, and one that is not found is passed over.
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
  // When Execute returns false, nothing is opened and the current project is left alone.
  if (TfrmOpenPrj::Execute(GetPrjMgrPane(nullptr), file)) OpenProjectFile(file);
}

void TAddInModule::CreateNewProject() { QnApp()->TryCreateNewProject(GetPrjMgrPane(nullptr)); }

void TAddInModule::CloseCurrentProject() {
  // Fetched once, so that the project pane and the tabs pane below are looked up for the same
  // document even if the active window changes in between.
  const word::DocumentPtr doc = ActiveDocument();
  auto* pane = dynamic_cast<IPrjMgrPane*>(GetPrjMgrPane(doc));
  // Covers several cases with one message: no valid document, no pane, a pane of another class,
  // and a pane without a project.
  if (!pane || !pane->HasOpenProject()) {
    QnApp()->ShowInfoAlert(GetLocalizedConst(QStringLiteral("sCurrentWindowHasNoQnPrj")));
    return;
  }
  if (auto* tabs = dynamic_cast<ITabsPane*>(GetTabsPane(doc))) pane->CloseProject(tabs->GetTabsForm());
}

// Returns true when it hid the pane, which tells the toggles that their work is done. The pane
// must not be null. A pane that is visible but not active is left as it is, and the caller then
// activates it.
bool TAddInModule::hideIfActive(addin::TaskPane* aPane) {
  if (!aPane->Active()) return false;
  aPane->SetRegionState(addin::RegionState::Hidden);
  return true;
}

void TAddInModule::TogglePrjMgrPane() {
  addin::TaskPane* pane = GetPrjMgrPane(nullptr);
  auto* prjMgr = dynamic_cast<IPrjMgrPane*>(pane);
  IPrjMgrForm* form = prjMgr ? prjMgr->GetPrjMgrForm() : nullptr;
  // The form is tested first because it also proves the pane: a null pane casts to null and yields
  // no form, so hideIfActive never gets a null pointer. Example: with the pane hidden, the first
  // toggle shows and activates it and focuses the tree; the next finds it active and hides it.
  if (!form || hideIfActive(pane)) return;
  TAppUtils::EnsureTaskPaneVisibleAndActivated(pane);
  form->FocusPrjMgrTreeView();
}

void TAddInModule::ToggleCurrentMetaDataPane() {
  // The active document is passed explicitly because GetMetaDataPane, unlike GetPrjMgrPane, does
  // not replace a null document.
  addin::TaskPane* pane = GetMetaDataPane(ActiveDocument());
  // Activated even when it shows already: a pane restored only from a
  // hidden or minimized region would never become the active pane, and the
  // next toggle could not hide it.
  if (pane && !hideIfActive(pane)) pane->Activate();
}

// The manual is itself a project file and takes the same path as one picked in OpenProject.
void TAddInModule::OpenManual() { OpenProjectFile(QnApp()->GetUserManualFileName()); }

void TAddInModule::ShowAbout() { ShowAboutDialog(); }

void TAddInModule::CopySystemInfo() {
  // Windows line ends, so that the pasted text breaks correctly in plain editors too. The result
  // is a "Quillnest: " line with the version, a "Word: " line, and then the system information.
  const QString crlf = QStringLiteral("\r\n");
  qn::CopyTextToClipboard(QStringLiteral("Quillnest: ") + QnApp()->GetAppVerString() + crlf + QStringLiteral("Word: ") +
                          TMSWordHelper::GetWordAppInfo() + crlf + GetSystemInfoText());
  ShowNotification(GetLocalizedConst(QStringLiteral("lngSysInfoCopiedToClipboard")), ntSuccess, 5000);
}

void TAddInModule::ShowScaleUIForm() {
  TAppContext* context = GetAppContext();
  ShowScaleUIDialog(context->UIScaleHelper(), context->EventBus(), GetPrjMgrPane(nullptr), false);
}

void TAddInModule::CheckForUpdates() {
  // Works on a copy, so replacing the dialog through SetVersionCheckDialog while this one is
  // running does not destroy the function being executed.
  const TVersionCheckDialog dialog = VersionCheckDialog();
  if (!dialog) {
    ++gVersionCheckDialogRunsWithoutDialog;
    return;
  }
  const bool keepOnTop = true;
  dialog(QnApp()->GetAppVerString(), GetPrjMgrPane(nullptr), keepOnTop);
}

// Gives a form only when it has a project, so a caller needs one null test for both.
// CurrentProject follows the same path but returns the project.
IPrjMgrForm* TAddInModule::openProjectForm() {
  auto* pane = dynamic_cast<IPrjMgrPane*>(GetPrjMgrPane(nullptr));
  IPrjMgrForm* form = pane ? pane->GetPrjMgrForm() : nullptr;
  return form && form->GetProject() ? form : nullptr;
}

// Null at any step ends in null: no valid active document, no pane, a pane that is not an
// IPrjMgrPane, no form, or a form without a project.
TQnProject* TAddInModule::CurrentProject() {
  auto* pane = dynamic_cast<IPrjMgrPane*>(GetPrjMgrPane(nullptr));
  IPrjMgrForm* form = pane ? pane->GetPrjMgrForm() : nullptr;
  return form ? form->GetProject() : nullptr;
}

word::DocumentPtr TAddInModule::ActiveDocument() const {
  const word::ApplicationPtr app = WordApp();
  // The validity test has to come before the property is read, because Word raises an error for
  // ActiveDocument when no document is open.
  if (!app || !TMSWordHelper::IsActiveWordDocumentValid(app)) return nullptr;
  return app->ActiveDocument();
}

// Finds the pane of one kind for a document. The registry is asked first; if it has no pane of
// that kind, the framework's current instance is taken and registered for the document. So the
// first lookup normally registers the pane and later ones find it in the registry. The result is
// null without a document, without a valid active document, or when the framework has no instance
// yet.
addin::TaskPane* TAddInModule::lookupPane(int aKind, const word::DocumentPtr& aDoc) {
  if (!aDoc || !ActiveDocument()) return nullptr;
  TAdxPaneInstanceMgr* registry = TAdxPaneInstanceMgr::GetInstance();
  if (TWordDocInfo* info = registry->GetWordDocInfo(aDoc)) {
    // Any kind other than pkPrjMgr and pkTabs is treated as the metadata pane, here and in the
    // switch below. A new kind needs its own branch in both places, or it would get and overwrite
    // the metadata entry.
    addin::TaskPane* known = aKind == pkPrjMgr    ? info->PrjMgrPane.data()
                             : aKind == pkTabs    ? info->TabsPane.data()
                                                  : info->MetaDataPane.data();
    // A known document may still lack this kind of pane; the lookup then goes on to the current
    // instance.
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
  // The one lookup that replaces a null document with the active one, which is why callers may
  // pass nullptr here. GetTabsPane and GetMetaDataPane answer null for null.
  return lookupPane(pkPrjMgr, aDoc ? aDoc : ActiveDocument());
}

addin::TaskPane* TAddInModule::GetTabsPane(const word::DocumentPtr& aDoc) { return lookupPane(pkTabs, aDoc); }

addin::TaskPane* TAddInModule::GetMetaDataPane(const word::DocumentPtr& aDoc) { return lookupPane(pkMetaData, aDoc); }
