/*
 * Fills a tree with the recent projects that pass a filter and hands the chosen file name to a
 * handler. A change to the filter, a rename, a removal or a newly loaded file ends in
 * LoadRecentProjectsIntoTreeView, which drops the rows, reads the list again and adds rows
 * pointing at its items. Double click, Enter and loading from disk all go through confirm. Keys
 * and mouse moves reach the frame through one event filter, which moves the focus between filter
 * and list and tracks the row under the mouse. Pointers to entries hold only until the list is
 * next read or changed.
 */
#include "OpenPrjFrame.h"

#include "BackupIconsU.h"
#include "DocsDbU.h"
#include "HostAppInterfaceU.h"
#include "LocalizedConstU.h"
#include "ProjectFileDialogU.h"
#include "QnAppU.h"
#include "QnLinkLabel.h"
#include "QnPopupMenu.h"
#include "QnProjectInfoU.h"
#include "QnStringTree.h"
#include "QnUserDataU.h"
#include "TobrinUtils.h"
#include "ZuButtonedEdit.h"
#include "ZuFileUtils.h"
#include "ZuFileUtilsUi.h"
#include "ZuMsgBoxU.h"
#include "ZuSysUtilsSystem.h"
#include "shell/Launcher.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

// The colour scheme the project lists share with the outline.
const QColor cFocusedSelection(0xCD, 0xF3, 0x9F);
const QColor cUnfocusedSelection(0xE6, 0xFA, 0xCD);

void Warn(const QString& aMessage) { MsgBox(aMessage, {}, true, MB_OK | MB_ICONWARNING); }

// What a new file name typed by the user may not be: empty, a path, a way
// up, or a name with characters no file name may hold.
bool IsUsableFileName(const QString& aName) {
  // Two dots are refused anywhere in the name, so "Draft..2" fails as well as "..".
  if (aName.isEmpty() || aName.contains(QStringLiteral(".."))) return false;
  for (QChar c : aName)
    if (IsForbiddenInFileName(c)) return false;
  return true;
}

}  // namespace

TfraOpenPrj::TfraOpenPrj(QWidget* aParent, TConfirmHandler aOnConfirm)
    : QWidget(aParent), FOnConfirm(std::move(aOnConfirm)) {
  setObjectName(QStringLiteral("fraOpenPrj"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(8, 8, 8, 8);
  outer->setSpacing(6);

  auto* top = new QHBoxLayout;
  top->setSpacing(8);
  edtFilter = new TZuButtonedEdit(this);
  edtFilter->setObjectName(QStringLiteral("edtFilter"));
  edtFilter->setToolTip(QStringLiteral("Filter project file name"));
  edtFilter->SetRightButtonGlyphs(backupui::ClearSearchGlyph());
  // Hidden while the filter is empty; updateClearButton shows it once there is text.
  edtFilter->RightButton()->hide();
  lnkLoadFromDisk = new TQnLinkLabel(QStringLiteral("Load From Disk..."), this);
  lnkLoadFromDisk->setObjectName(QStringLiteral("lnkLoadFromDisk"));
  top->addWidget(edtFilter, 1);
  top->addWidget(lnkLoadFromDisk);
  outer->addLayout(top);

  createTree();
  outer->addWidget(treeOldFiles, 1);
  createMenu();

  edtFilter->installEventFilter(this);
  connect(edtFilter, &QLineEdit::textChanged, this, [this] { filterChanged(); });
  // Clearing the edit emits textChanged, so the button needs no reload of its own: filterChanged
  // does it.
  connect(edtFilter, &TZuButtonedEdit::rightButtonClicked, edtFilter, &QLineEdit::clear);
  connect(lnkLoadFromDisk, &TQnLinkLabel::clicked, this, [this] { LoadFromDisk(); });
  setTabOrder(edtFilter, treeOldFiles);
  // Comes last, because it reads edtFilter and fills treeOldFiles; both must exist.
  LoadRecentProjectsIntoTreeView();
}

void TfraOpenPrj::createTree() {
  auto* t = treeOldFiles = new TQnStringTree(this);
  t->setObjectName(QStringLiteral("treeOldFiles"));
  t->setToolTip(QStringLiteral("Right click for menu, double click to open."));
  t->ExcludeOptions(toShowRoot | toShowButtons | toCheckSupport | toShowDropMark | toMultiSelect);
  t->IncludeOptions(toFullRowSelect | toRightClickSelect);
  t->SetTreeIndent(0);
  t->SetDefaultNodeHeight(28);
  t->FocusedSelectionColor = cFocusedSelection;
  t->UnfocusedSelectionColor = cUnfocusedSelection;
  t->SelectionTextColor = Qt::black;
  t->UnfocusedSelectionTextColor = Qt::black;
  t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  t->OnGetText = [this](TVirtualStringTree*, PVirtualNode aNode, TColumnIndex, TVSTTextType aType, QString& aText) {
    if (const TQnProjectInfo* info = infoOf(aNode); info && aType == TVSTTextType::ttNormal) aText = rowText(*info);
  };
  // The folder is drawn grey, the file's name black (the row text's tag).
  t->OnPaintText = [](TVirtualStringTree* aTree, TVTCellFont& aFont, PVirtualNode aNode, TColumnIndex,
                      TVSTTextType) {
    // A selected row keeps the selection text colours set above; only the others get the grey base
    // colour.
    if (!aTree->Selected(aNode)) aFont.Color = Qt::darkGray;
  };
  t->OnBeforeDrawText = [this](TVirtualStringTree*, PVirtualNode aNode, TColumnIndex, bool& aHtmlTagAware) {
    const TQnProjectInfo* info = infoOf(aNode);
    // Must agree with rowText, which adds the font tag on the same condition. If they differed, a
    // row would show its tag as text or have its path read as markup.
    aHtmlTagAware = info && IsDrawnAsMarkup(*info);
  };
  t->OnGetHint = [this](TVirtualStringTree*, PVirtualNode aNode, TColumnIndex, QString& aHint) {
    if (const TQnProjectInfo* info = infoOf(aNode))
      aHint = GetLocalizedConst(QStringLiteral("sFileLoc")) + QLatin1Char(' ') + info->FileName + QLatin1Char('\n') +
              GetLocalizedConst(QStringLiteral("hintWlcmPanePrjLst"));
  };
  // The row double-clicked is the row under the mouse.
  t->OnNodeDblClick = [this](TVirtualStringTree*, const THitInfo& aHit) {
    if (const TQnProjectInfo* info = infoOf(aHit.HitNode)) confirm(info->FileName);
  };
  t->OnFreeNode = [this](TVirtualStringTree*, PVirtualNode aNode) {
    // Clearing or refilling the tree frees rows while the mouse may still rest on one. Without
    // this, FHotNode would point at a freed node and GetSelectedProjectFileName would read it.
    if (aNode == FHotNode) FHotNode = nullptr;
  };
  t->OnMouseLeave = [this](QObject*) { FHotNode = nullptr; };
  t->installEventFilter(this);
  // Both objects are watched because a scroll area gets its keys on the widget itself and its
  // mouse moves on the viewport.
  t->viewport()->installEventFilter(this);
  t->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(t, &QWidget::customContextMenuRequested, this, [this](const QPoint& aPos) {
    // The menu's actions work on the focused row, so without one there is no menu.
    if (treeOldFiles->FocusedNode()) pmTreeview->popup(treeOldFiles->viewport()->mapToGlobal(aPos));
  });
}

TfraOpenPrj::~TfraOpenPrj() {
  // Neither the filter of events nor the rows' callbacks may reach a frame
  // being destroyed: the tree goes first, without this frame watching it.
  edtFilter->removeEventFilter(this);
  treeOldFiles->viewport()->removeEventFilter(this);
  treeOldFiles->removeEventFilter(this);
  delete treeOldFiles;
  treeOldFiles = nullptr;
}

void TfraOpenPrj::createMenu() {
  pmTreeview = new TQnPopupMenu(this);
  pmTreeview->setObjectName(QStringLiteral("pmTreeview"));
  // Not shown in the menu: Enter in the list runs it (eventFilter).
  actSelectProject = new QAction(QStringLiteral("&Select Project"), this);
  connect(actSelectProject, &QAction::triggered, this, [this] { chooseSelected(); });
  actShowInFolder = pmTreeview->addAction(QStringLiteral("Show File In Windows &Explorer"));
  actCopyFilePath = pmTreeview->addAction(QStringLiteral("&Copy File Path"));
  actRenameFile = pmTreeview->addAction(QStringLiteral("&Rename File"));
  pmTreeview->addSeparator();
  actRemoveFromList = pmTreeview->addAction(QStringLiteral("Remove From List"));
  actRemoveFromList->setToolTip(QStringLiteral("will NOT delete actual file in hard disk"));
  connect(actShowInFolder, &QAction::triggered, this, [this] {
    // The file is checked again here, since it can have gone after the list was filled.
    if (const TQnProjectInfo* info = FocusedProjectInfo(); info && QFileInfo(info->FileName).isFile())
      qn::Launcher()->ShowInFolder(info->FileName);
  });
  connect(actCopyFilePath, &QAction::triggered, this, [this] {
    if (const TQnProjectInfo* info = FocusedProjectInfo()) {
      qn::CopyTextToClipboard(info->FileName);
      QnApp()->ShowInfoAlert(GetLocalizedConst(QStringLiteral("sPathCpy2Clpbrd")));
    }
  });
  connect(actRenameFile, &QAction::triggered, this, [this] { renameFocused(); });
  connect(actRemoveFromList, &QAction::triggered, this, [this] { removeFocused(); });
}

TQnProjectInfoList& TfraOpenPrj::recentProjects() const { return QnApp()->GetUserData()->RecentProjects(); }

TQnProjectInfo* TfraOpenPrj::infoOf(PVirtualNode aNode) const {
  // A null node gives a null entry, so callers may pass the focused, selected or hit node without
  // testing it first.
  return aNode ? aNode->Data.As<TQnProjectInfo>() : nullptr;
}

bool TfraOpenPrj::IsDrawnAsMarkup(const TQnProjectInfo& aInfo) {
  // The markup has no escape for "<": a path holding one is drawn as it is.
  return !aInfo.FileName.contains(QLatin1Char('<'));
}

QString TfraOpenPrj::rowText(const TQnProjectInfo& aInfo) const {
  // Leaves 50 pixels of the row free, but never shortens to less than 50: a viewport 400 wide
  // gives 350, one 80 wide gives 50 rather than 30.
  const int width = treeOldFiles->viewport()->width() - 50;
  const QString shown = MinimizeFileName(aInfo.FileName, treeOldFiles->fontMetrics(), std::max(width, 50));
  if (!IsDrawnAsMarkup(aInfo)) return shown;
  // Finds where the file's name starts in the shortened text. For "C:/Books/Draft" the last slash
  // is at 8, so nameAt is 9: "C:/Books/" stays outside the tag and "Draft" goes inside. Without a
  // slash lastIndexOf gives -1, nameAt is 0 and the whole text is drawn as the name.
  const int nameAt = shown.lastIndexOf(QLatin1Char('/')) + 1;
  return shown.left(nameAt) + QStringLiteral("<font color=clBlack>") + shown.mid(nameAt) +
         QStringLiteral("</font color>");
}

void TfraOpenPrj::LoadRecentProjectsIntoTreeView() {
  // The rows point into the list: they go before the list is read again.
  treeOldFiles->BeginUpdate();
  treeOldFiles->Clear();
  TQnProjectInfoList& list = recentProjects();
  list.ReadFromDb(TQnProjectInfoSortType::stByLastClosedTime, false);
  const QString filter = TrimBlanksAndControls(edtFilter->text());
  for (const auto& item : list) {
    TQnProjectInfo* info = item.get();
    // Entries whose file is missing are passed over for display only; nothing is deleted from the
    // list here.
    if (!info || !QFileInfo(info->FileName).isFile()) continue;
    if (!filter.isEmpty() && !TZuHelper::WideContainsStr(info->ProjectName, filter) &&
        !TZuHelper::WideContainsStr(info->FileName, filter))
      continue;
    treeOldFiles->AddChild(nullptr, TNodeData(info));
  }
  treeOldFiles->EndUpdate();
}

QString TfraOpenPrj::GetSelectedProjectFileName() const {
  const TQnProjectInfo* info = infoOf(FHotNode ? FHotNode : treeOldFiles->GetFirstSelected());
  return info ? info->FileName : QString();
}

TQnProjectInfo* TfraOpenPrj::FocusedProjectInfo() const { return infoOf(treeOldFiles->FocusedNode()); }

void TfraOpenPrj::FocusSearchBox() {
  // An edit in a window not yet shown is not visible, so a call made before then does nothing.
  if (edtFilter->isVisible() && edtFilter->isEnabled()) edtFilter->setFocus();
}

void TfraOpenPrj::UpdateControlSizes(int aRowHeight, int aFontSize) {
  QFont f = font();
  // Qt accepts only point sizes above zero, so a scaled size of 0 or less becomes 1.
  f.setPointSize(std::max(aFontSize, 1));
  setFont(f);
  // The default height serves rows added by later refills; the next call brings the rows already
  // present to the same height.
  treeOldFiles->SetDefaultNodeHeight(aRowHeight);
  treeOldFiles->UpdateAllNodeHeights(aRowHeight);
}

void TfraOpenPrj::resizeEvent(QResizeEvent* aEvent) {
  QWidget::resizeEvent(aEvent);
  // The paths are shortened to the width.
  treeOldFiles->Invalidate();
}

void TfraOpenPrj::updateClearButton() {
  edtFilter->RightButton()->setVisible(edtFilter->isVisible() && !edtFilter->text().isEmpty());
}

void TfraOpenPrj::filterChanged() {
  LoadRecentProjectsIntoTreeView();
  // The refill has dropped the old rows and their selection, so the first match is selected anew
  // and Enter in the list can choose it at once.
  selectFirstRow();
  updateClearButton();
}

void TfraOpenPrj::selectFirstRow() {
  // With no rows, as when nothing matches the filter, the selection is left alone.
  if (PVirtualNode first = treeOldFiles->GetFirstVisible()) treeOldFiles->ScrollIntoViewAndSelectNode(first, false);
}

void TfraOpenPrj::confirm(const QString& aFileName) {
  // The single way to the handler: an empty name or an unset handler ends here without effect.
  if (!aFileName.isEmpty() && FOnConfirm) FOnConfirm(aFileName);
}

void TfraOpenPrj::chooseSelected() {
  // From the keyboard: the row the user moved to, not one the mouse rests
  // on by chance.
  if (const TQnProjectInfo* info = infoOf(treeOldFiles->GetFirstSelected())) confirm(info->FileName);
}

void TfraOpenPrj::reloadAndSelect(const QString& aFileName) {
  LoadRecentProjectsIntoTreeView();
  // The name is compared exactly, letter case included, so callers pass the spelling just stored.
  // If the filter hides the entry, the loop ends without selecting a row.
  for (PVirtualNode n = treeOldFiles->GetFirst(); n; n = treeOldFiles->GetNextSibling(n))
    if (const TQnProjectInfo* info = infoOf(n); info && info->FileName == aFileName) {
      treeOldFiles->ScrollIntoViewAndSelectNode(n, false);
      return;
    }
}

void TfraOpenPrj::updateHotNode(const QPoint& aViewportPos) {
  FHotNode = treeOldFiles->GetNodeAt(aViewportPos.x(), aViewportPos.y());
}

bool TfraOpenPrj::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == treeOldFiles->viewport()) {
    // Mouse moves are only noted and then passed on, so the tree still handles them itself.
    if (aEvent->type() == QEvent::MouseMove) updateHotNode(static_cast<QMouseEvent*>(aEvent)->position().toPoint());
    return QWidget::eventFilter(aWatched, aEvent);
  }
  if (aEvent->type() != QEvent::KeyPress) return QWidget::eventFilter(aWatched, aEvent);
  auto* key = static_cast<QKeyEvent*>(aEvent);
  // The Enter key of the numeric pad carries KeypadModifier and must count as plain. In the list,
  // keys with Shift, Ctrl or Alt are left to the tree.
  const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
  if (aWatched == edtFilter) {
    // Down goes to the list's first row; Esc empties the filter. Neither
    // goes further (Esc does not close the dialog from here).
    if (key->key() == Qt::Key_Down) {
      selectFirstRow();
      treeOldFiles->setFocus();
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      // The clear emits textChanged, which refills the list without a filter. On an empty filter
      // the key is still consumed.
      if (!edtFilter->text().isEmpty()) edtFilter->clear();
      return true;
    }
  } else if (aWatched == treeOldFiles && plain) {
    // Up on the first row has nowhere to go in the list, so it returns to the filter. On other
    // rows, or with no focused row, the tree handles it.
    const bool upOnFirst = key->key() == Qt::Key_Up && treeOldFiles->FocusedNode() &&
                           treeOldFiles->FocusedNode() == treeOldFiles->GetFirstVisible();
    // Esc leaves the list for the filter and is consumed, so it does not reach the dialog from
    // here either.
    if (upOnFirst || key->key() == Qt::Key_Escape) {
      edtFilter->setFocus();
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      actSelectProject->trigger();
      return true;
    }
  }
  return QWidget::eventFilter(aWatched, aEvent);
}

// ---------------------------------------------------------------- loading from disk

void TfraOpenPrj::LoadFromDisk() {
  const QString file = ShowOpenProjectDialog(window());
  // An empty name means the dialog gave no file, and the current list stays as it is.
  if (!file.isEmpty()) ChooseFileFromDisk(file);
}

bool TfraOpenPrj::ChooseFileFromDisk(const QString& aFile) {
  if (!QFileInfo(aFile).isFile()) return false;
  if (const TQnProjectInfo* listed = recentProjects().GetProjectInfoByFileName(aFile)) {
    // Passes on the name as the list spells it, which may differ in letter case from the one
    // given.
    confirm(listed->FileName);
    return true;
  }
  // The project model checks an existing file before it touches it, and
  // refuses one that is no project (another program's database, an empty
  // or damaged file) with a message of its own.
  std::shared_ptr<TQnProjectInfo> info;
  try {
    TDocsDb db;
    // When the open returns false, info stays null and the check after the try block reports it. A
    // thrown refusal goes to the handler instead, and db is destroyed on the way out.
    if (db.OpenDatabase(aFile, true, true)) {
      info = db.ReadProjectInfo(aFile);
      db.CloseDatabase();
    }
  } catch (const std::exception& e) {
    MsgBoxErr(QString::fromUtf8(e.what()));
    return false;
  }
  if (!info) {
    // Opened, but without the project row every project has: nothing to
    // list, and the user is told rather than left with no answer.
    MsgBoxErr(GetLocalizedConstFmt(QStringLiteral("sPrjInfoUnreadable"), {aFile}));
    return false;
  }
  // Saved before the refill, because the refill reads the list from the database again and would
  // not find the entry otherwise. The shared pointer keeps info valid through that, so its name
  // can still be confirmed.
  recentProjects().SaveProjectInfo(*info);
  reloadAndSelect(info->FileName);
  confirm(info->FileName);
  return true;
}

// ---------------------------------------------------------------- context menu

void TfraOpenPrj::renameFocused() {
  TQnProjectInfo* info = FocusedProjectInfo();
  if (!info) return;
  QInputDialog ask(window());
  ask.setObjectName(QStringLiteral("dlgInputNewPrjName"));
  // A window title has no mnemonics and would show the ampersand of the menu text.
  ask.setWindowTitle(QStringLiteral("&Rename File").remove(QLatin1Char('&')));
  ask.setLabelText(GetLocalizedConst(QStringLiteral("sInputNewPrjName")));
  // Offers the name without its last extension only: "Novel.v2.abc" is offered as "Novel.v2".
  ask.setTextValue(QFileInfo(info->FileName).completeBaseName());
  if (ask.exec() != QDialog::Accepted) return;
  RenameProjectFile(info, ask.textValue());
}

bool TfraOpenPrj::RenameProjectFile(TQnProjectInfo* aInfo, const QString& aNewName) {
  if (!aInfo) return false;
  const QString name = TrimBlanksAndControls(aNewName);
  if (!IsUsableFileName(name)) {
    Warn(GetLocalizedConstFmt(QStringLiteral("sInvalidNewPrjName"), {name, FileNameForbiddenChars()}));
    return false;
  }
  const QFileInfo old(aInfo->FileName);
  if (name.compare(old.completeBaseName(), Qt::CaseInsensitive) == 0) return false;
  // Keeps the folder and the last extension: "C:/Books/Novel.v2.abc" renamed to "Saga" becomes
  // "C:/Books/Saga.abc". A file without an extension gets no dot.
  const QString target =
      old.absolutePath() + QLatin1Char('/') + name + (old.suffix().isEmpty() ? QString() : QLatin1Char('.') + old.suffix());
  const QFileInfo targetInfo(target);
  // exists() follows links and is false for one whose target is gone, so the link itself is tested
  // too.
  if (targetInfo.exists() || targetInfo.isSymLink()) {
    Warn(GetLocalizedConstFmt(QStringLiteral("sRenameTargetExists"), {target}));
    return false;
  }
  // A project in use keeps its file: its live connection (and the
  // write-ahead log SQLite keeps beside it) would be torn from it.
  if ((IsHostAppInstalled() && HostApp()->GetProjectByProjectFileName(aInfo->FileName)) ||
      TDocsDb::IsFileOpenInThisProcess(aInfo->FileName)) {
    Warn(GetLocalizedConstFmt(QStringLiteral("sRenamePrjInUse"), {aInfo->FileName}));
    return false;
  }
  // SQLite's "-wal" file can hold committed changes not yet copied into the database. It is found
  // by the database's name, so renaming the database alone would part it from them.
  if (QFileInfo::exists(aInfo->FileName + QStringLiteral("-wal"))) {
    Warn(GetLocalizedConstFmt(QStringLiteral("sRenamePrjHasWal"), {aInfo->FileName}));
    return false;
  }
  // The file is renamed before the list is touched, so when this fails the entry still names the
  // existing file.
  if (!TZuHelper::RenameFile(aInfo->FileName, target)) {
    Warn(GetLocalizedConstFmt(QStringLiteral("sRenamePrjFailed"), {aInfo->FileName, target}));
    return false;
  }
  // Copied first, because the list owns the entry and deleting it may free what aInfo points to.
  // From the deletion on only the copy is used.
  TQnProjectInfo renamed = *aInfo;
  recentProjects().DeleteProjectInfo(*aInfo);
  renamed.FileName = target;
  renamed.ProjectName = name;
  recentProjects().SaveProjectInfo(renamed);
  // Replaces the rows that pointed at the old entry and selects the renamed one if it passes the
  // filter.
  reloadAndSelect(target);
  return true;
}

void TfraOpenPrj::removeFocused() {
  if (TQnProjectInfo* info = FocusedProjectInfo()) {
    // The copy keeps the argument valid while the list drops its own item.
    const TQnProjectInfo gone = *info;
    recentProjects().DeleteProjectInfo(gone);
    // Refills at once, so that no row is left pointing at the removed entry.
    LoadRecentProjectsIntoTreeView();
  }
}
