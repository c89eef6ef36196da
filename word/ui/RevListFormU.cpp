/*
 * Shows a project's revisions in a flat tree and lets the user choose one to revert to. SetRevList
 * fills FRows and creates one root node per row; the tree's callbacks then find their data through
 * RowOf, by node index. Searching only hides nodes, so those indexes stay valid. A confirmed click
 * on a Revert cell stores the revision number and closes with mrOk, after which ShowRevList reads
 * the choice; the other ways out close with mrCancel.
 */
#include "RevListFormU.h"

#include "BackupIconsU.h"
#include "ConfirmRestorePrjFormU.h"
#include "ExportUiPartsU.h"
#include "LocalizedConstU.h"
#include "ModalResults.h"
#include "QnStringTree.h"
#include "TobrinUtils.h"
#include "ZuButtonedEdit.h"
#include "ZuUiUtils.h"
#include "zuChromePanelU.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

using exportui::Named;
using exportui::S;

namespace {

// The outline's colour scheme, which every project list shares.
const QColor cFocusedSelection(0xCD, 0xF3, 0x9F);
const QColor cUnfocusedSelection(0xE6, 0xFA, 0xCD);
const QColor cDropMark(0xFF, 0x00, 0x00);

}  // namespace

TfrmRevList::TfrmRevList(QWidget* parent) : TfrmBase(parent), FRevertImages(new TVTImageList()) {
  QVBoxLayout* outer = SetUpDesignedForm(QStringLiteral("frmRevList"), QStringLiteral("Project Revisons"), 905, 648,
                                         QStringLiteral("Segoe UI"), 17);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto* pnlList = Named(new QWidget(this), "pnlList");
  auto* listLayout = new QVBoxLayout(pnlList);
  listLayout->setContentsMargins(S(12), S(12), S(12), S(8));
  listLayout->setSpacing(S(6));
  auto* header = Named(new QWidget(pnlList), "pnlHeader");
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(0, 0, 0, 0);
  headerRow->setSpacing(S(10));
  lblSearch = exportui::NewCaption(QStringLiteral("Search"), header, "lblSearch");
  edtSearch = Named(new TZuButtonedEdit(header), "edtSearch");
  edtSearch->setFixedWidth(S(300));
  edtSearch->setMinimumHeight(S(30));
  edtSearch->SetRightButtonGlyphs(backupui::ClearSearchGlyph());
  edtSearch->RightButton()->hide();
  lblSearch->setBuddy(edtSearch);
  headerRow->addWidget(lblSearch);
  headerRow->addWidget(edtSearch);
  headerRow->addStretch(1);
  listLayout->addWidget(header);
  CreateTree();
  listLayout->addWidget(treeList, 1);
  outer->addWidget(pnlList, 1);

  QHBoxLayout* buttons = nullptr;
  // NewButtonBar hands back the bar's layout through its last argument, which is null until this
  // call.
  pnlButtons = exportui::NewButtonBar(this, "pnlButtons", 56, buttons);
  buttons->setContentsMargins(S(20), S(10), S(20), S(10));
  buttons->addStretch(1);
  btnOK = Named(new QPushButton(QStringLiteral("&Close"), pnlButtons), "btnOK");
  btnOK->setFixedSize(S(120), S(36));
  buttons->addWidget(btnOK);
  outer->addWidget(pnlButtons);

  // The filter sees Esc before the edit does, which lets eventFilter use the key to empty the
  // search.
  edtSearch->installEventFilter(this);
  connect(edtSearch, &QLineEdit::textChanged, this, [this] { edtSearchChange(); });
  // Clearing emits textChanged, so the glyph goes through edtSearchChange just as typing does.
  connect(edtSearch, &TZuButtonedEdit::rightButtonClicked, edtSearch, &QLineEdit::clear);
  connect(btnOK, &QPushButton::clicked, this, [this] { done(mrCancel); });
  setTabOrder(edtSearch, treeList);
}

TfrmRevList::~TfrmRevList() {
  // The tree is a child widget and is deleted after this body, so it must let go of the image list
  // before the list is freed.
  treeList->Images = nullptr;
  delete FRevertImages;
}

// Sets the tree up as a plain list whose cells are filled by callbacks; these read FRows when
// called, so the tree can be built before there are any rows.
void TfrmRevList::CreateTree() {
  treeList = Named(new TQnStringTree(this), "treeList");
  treeList->ExcludeOptions(toShowRoot | toShowButtons | toCheckSupport | toShowDropMark);
  treeList->IncludeOptions(toFullRowSelect | toShowHorzGridLines);
  treeList->SetTreeIndent(0);
  treeList->SetDefaultNodeHeight(S(28));
  treeList->FocusedSelectionColor = cFocusedSelection;
  treeList->UnfocusedSelectionColor = cUnfocusedSelection;
  treeList->DropMarkColor = cDropMark;
  treeList->SelectionTextColor = Qt::black;
  treeList->UnfocusedSelectionTextColor = Qt::black;
  TVirtualTreeColumns& columns = treeList->Header();
  // The columns are added in the order of TColumn, whose values serve as column indexes in the
  // callbacks and in FitColumns. A column added or moved here needs the same change in the enum.
  columns.BeginUpdate();
  columns.Add(QStringLiteral("Rev."), S(60));
  columns.Add(QStringLiteral("Rev. Name"), S(150));
  columns.Add(QStringLiteral("Rev. Time"), S(150));
  columns.Add(QStringLiteral("Remarks"), S(380));
  columns.Add(QStringLiteral("Revert"), S(100));
  columns.EndUpdate();
  treeList->SetHeaderOptions(hoVisible);

  const int iconSize = S(24);
  FRevertImages->Size = QSize(iconSize, iconSize);
  // The list's single image, hence index 0 in OnGetImageIndex.
  FRevertImages->Images << QIcon(backupui::RevertGlyph());
  treeList->Images = FRevertImages;

  treeList->OnGetText = [this](TVirtualStringTree*, PVirtualNode aNode, TColumnIndex aColumn, TVSTTextType aType,
                               QString& aText) {
    const TRevRow* row = RowOf(aNode);
    if (!row || aType != TVSTTextType::ttNormal) return;
    switch (aColumn) {
      case colRev: aText = QString::number(row->Rev->Rev); break;
      case colName: aText = row->Rev->RevName; break;
      case colTime: aText = row->FriendlyTime; break;
      case colRemarks: aText = row->Rev->Remarks; break;
      case colRevert: aText = GetLocalizedConst(QStringLiteral("lngRevert")); break;
      default: break;
    }
  };
  treeList->OnPaintText = [](TVirtualStringTree*, TVTCellFont& aFont, PVirtualNode, TColumnIndex aColumn,
                             TVSTTextType) {
    if (aColumn == colRevert) aFont.Font.setBold(true);
  };
  treeList->OnGetImageIndex = [](TVirtualStringTree*, PVirtualNode, TVTImageKind aKind, TColumnIndex aColumn, bool&,
                                 int& aIndex, TVTImageList*&) {
    // Other image kinds and columns keep the index the tree passed in.
    if (aColumn == colRevert && (aKind == TVTImageKind::ikNormal || aKind == TVTImageKind::ikSelected)) aIndex = 0;
  };
  treeList->OnGetCursor = [](TVirtualStringTree*, PVirtualNode, TColumnIndex aColumn, Qt::CursorShape& aCursor) {
    if (aColumn == colRevert) aCursor = Qt::PointingHandCursor;
  };
  treeList->OnNodeClick = [this](TVirtualStringTree*, const THitInfo& aHit) {
    // The hit supplies just the column; the row is the tree's focused node, and RevertClick
    // ignores a null one.
    if (aHit.HitColumn == colRevert) RevertClick(treeList->FocusedNode());
  };
}

// The nodes are all root nodes, so a node's index is also its position in FRows. A null node or an
// index outside FRows gives null, which callers must check. The pointer holds only until FRows is
// next refilled.
const TfrmRevList::TRevRow* TfrmRevList::RowOf(PVirtualNode aNode) const {
  if (!aNode || aNode->Index < 0 || aNode->Index >= int(FRows.size())) return nullptr;
  return &FRows[size_t(aNode->Index)];
}

// A null list is shown as an empty one.
void TfrmRevList::SetRevList(const TQnRevList* aRevList) {
  FRows.clear();
  const int count = aRevList ? aRevList->Count() : 0;
  FRows.reserve(size_t(count));
  // Newest first: row i shows item count-1-i.
  for (int i = count - 1; i >= 0; --i) {
    const TQnRev& rev = aRevList->GetItem(i);
    // The row keeps a pointer to the caller's revision, not a copy. With 3 revisions, row 0 points
    // to item 2 and row 2 to item 0. The time is formatted once, so the search compares the same
    // text the list shows.
    FRows.push_back({&rev, TZuHelper::DateTimeToFriendlyStr(rev.RevTime)});
  }
  // Going through zero drops the old nodes even when the count is unchanged, so none keeps its
  // state from the previous list.
  treeList->SetRootNodeCount(0);
  treeList->SetRootNodeCount(count);
  // Applies text already in the search box to the new rows.
  FilterRows();
}

void TfrmRevList::FitColumns() {
  // The widths are made for the designed font; a wider one would cut the
  // times and the Revert cells short, so those two grow to fit their
  // widest text, and the remarks give up that room. Needs the rows laid out.
  TVirtualTreeColumns& columns = treeList->Header();
  int grown = 0;
  for (TColumnIndex column : {colTime, colRevert}) {
    int overflow = 0;
    for (PVirtualNode node = treeList->GetFirst(); node; node = treeList->GetNextSibling(node)) {
      const TVTCellLayout cell = treeList->CellLayout(node, column);
      // A text 170 wide in a cell with room for 150 gives an overflow of 20; the widest one in the
      // column decides.
      if (!cell.Text.isEmpty()) overflow = std::max(overflow, cell.TextWidth - cell.Text.width());
    }
    if (overflow <= 0) continue;
    columns[column].Width += overflow + S(4);
    grown += overflow + S(4);
  }
  // At a scale of 1, an overflow of 20 takes 24 from the remarks, leaving 356 of 380. They stop
  // shrinking at S(200), after which the columns together become wider than designed.
  columns[colRemarks].Width = std::max(S(200), columns[colRemarks].Width - grown);
  columns.Update();
}

void TfrmRevList::showEvent(QShowEvent* event) {
  TfrmBase::showEvent(event);
  UpdateClearButton();
  // Done for the first showing only, so later ones leave the column widths alone.
  if (!FColumnsFitted) {
    FColumnsFitted = true;
    // Queued so that the show is handled and the rows are laid out before they are measured. Qt
    // drops the call if the form is destroyed first.
    QMetaObject::invokeMethod(this, [this] { FitColumns(); }, Qt::QueuedConnection);
  }
}

void TfrmRevList::hideEvent(QHideEvent* event) {
  TfrmBase::hideEvent(event);
  UpdateClearButton();
}

// Text made only of spaces counts as empty, in line with the trimming in FilterRows.
void TfrmRevList::UpdateClearButton() {
  edtSearch->RightButton()->setVisible(isVisible() && edtSearch->isVisible() &&
                                       !edtSearch->text().trimmed().isEmpty());
}

// Each change queues its own FilterRows, which reads the text current at that time, so several
// waiting calls end with the same rows.
void TfrmRevList::edtSearchChange() {
  UpdateClearButton();
  // Filtering waits until the typing that caused it has been handled.
  QMetaObject::invokeMethod(this, [this] { FilterRows(); }, Qt::QueuedConnection);
}

void TfrmRevList::FilterRows() {
  const QString text = edtSearch->text().trimmed();
  // Groups the visibility changes into one update; EndUpdate must follow on every path.
  treeList->BeginUpdate();
  for (PVirtualNode node = treeList->GetFirst(); node; node = treeList->GetNextSibling(node)) {
    const TRevRow* row = RowOf(node);
    // An empty search shows every node; otherwise one match in name, remarks or time is enough,
    // and a node without a row is hidden.
    const bool shown = text.isEmpty() ||
                       (row && (TZuHelper::WideContainsStr(row->Rev->RevName, text) ||
                                TZuHelper::WideContainsStr(row->Rev->Remarks, text) ||
                                TZuHelper::WideContainsStr(row->FriendlyTime, text)));
    treeList->SetVisible(node, shown);
  }
  treeList->EndUpdate();
}

bool TfrmRevList::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == edtSearch && aEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(aEvent);
    // Esc first empties the search; only Esc on an empty search closes.
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && !edtSearch->text().isEmpty()) {
      edtSearch->clear();
      // Consumes the key, so it does not travel on to keyPressEvent. The test above uses the
      // untrimmed text, so Esc also removes mere spaces.
      return true;
    }
  }
  return TfrmBase::eventFilter(aWatched, aEvent);
}

// Receives Esc when the focus is elsewhere, for example in the tree. While there is search text
// the key is accepted without closing; QDialog's own handling would call reject and close.
void TfrmRevList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    if (edtSearch->text().isEmpty()) done(mrCancel);
    event->accept();
    return;
  }
  TfrmBase::keyPressEvent(event);
}

void TfrmRevList::reject() { done(mrCancel); }

bool TfrmRevList::ConfirmRevert(int aRevNo, bool& aMakeBakFirst) {
  auto dialog = std::make_unique<TfrmConfirmRestorePrj>();
  dialog->SetRevNo(aRevNo);
  const int result = ShowModalEx(dialog.get(), this);
  // Read after the modal loop has ended, which works because the dialog object lives until this
  // function returns.
  aMakeBakFirst = dialog->chkMakeABakFirst->isChecked();
  return result == mrOk;
}

void TfrmRevList::RevertClick(PVirtualNode aNode) {
  const TRevRow* row = RowOf(aNode);
  if (!row) return;
  // Copied out first, so nothing after the confirmation's nested event loop relies on the pointer
  // into FRows.
  const int revNo = row->Rev->Rev;
  // FBackupFirst takes the check box even on a refusal, but ShowRevList reads it only after mrOk.
  if (!ConfirmRevert(revNo, FBackupFirst)) return;
  FRevertToRevNum = revNo;
  done(mrOk);
}

bool TfrmRevList::ShowRevList(QWidget* aParentForm, TQnProject*, bool& aBackupBeforeRevert, int& aRevertToRevNum,
                              const TQnRevList& aRevList) {
  auto form = std::make_unique<TfrmRevList>();
  form->SetRevList(&aRevList);
  if (ShowModalEx(form.get(), aParentForm, aParentForm == nullptr) != mrOk) return false;
  aBackupBeforeRevert = form->BackupFirst();
  aRevertToRevNum = form->ChosenRevNum();
  return true;
}
