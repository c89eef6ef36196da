/*
 * Shows the files about to be imported and asks whether to go on. The list is virtual: SetFiles
 * stores a pointer and a row count, and the tree's callbacks fetch path and icon for a row when it
 * is needed. Icons are gathered in FImages on first use, one for each file extension.
 * GetImportOptions ties this together and reports whether Go was pressed.
 */
#include "ImportOptionsForm.h"

#include "LocalizedConstU.h"
#include "ModalResults.h"
#include "QnFileIconsU.h"
#include "QnFlipPanelU.h"
#include "QnStringTree.h"
#include "SysUtilsU.h"
#include "ZuUiUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// How much the form grows when the file list unfolds (design pixels).
constexpr int kFileListHeight = 100;

}  // namespace

TfrmImportOptions::TfrmImportOptions(QWidget* aOwner) : TfrmBase(aOwner), FImages(new TVTImageList()) {
  QVBoxLayout* outer = SetUpDesignedForm(QStringLiteral("frmImportOptions"), QStringLiteral("Import Documents"), 668,
                                         516, QStringLiteral("Tahoma"), 18);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinMaxButtonsHint);
  outer->setContentsMargins(ScaleControlSize(16), ScaleControlSize(12), ScaleControlSize(16), ScaleControlSize(12));
  outer->setSpacing(ScaleControlSize(8));

  hdrOptions = new QLabel(QStringLiteral("Import Options"), this);
  hdrOptions->setObjectName(QStringLiteral("hdrOptions"));
  QFont headerFont = hdrOptions->font();
  headerFont.setBold(true);
  hdrOptions->setFont(headerFont);
  outer->addWidget(hdrOptions);

  pnlFiles = new TQnFlipPanel(ScaleControlSize(24), this);
  pnlFiles->setObjectName(QStringLiteral("pnlFiles"));
  treeFiles = new TQnStringTree();
  treeFiles->setObjectName(QStringLiteral("treeFiles"));
  treeFiles->SetDefaultNodeHeight(ScaleControlSize(26));
  const int iconSize = QnFileKindIconSize();
  FImages->Size = QSize(iconSize, iconSize);
  treeFiles->Images = FImages;
  // Rows are read from FFiles at call time. The checks cover a null list and one that has become
  // shorter than the row count given to the tree.
  treeFiles->OnGetText = [this](TVirtualStringTree*, PVirtualNode aNode, TColumnIndex, TVSTTextType aType,
                                QString& aText) {
    // The path only; no second, static text beside it.
    if (aType == TVSTTextType::ttNormal && FFiles && int(aNode->Index) < FFiles->size())
      aText = FFiles->at(aNode->Index);
  };
  treeFiles->OnGetImageIndex = [this](TVirtualStringTree*, PVirtualNode aNode, TVTImageKind, TColumnIndex, bool&,
                                      int& aIndex, TVTImageList*&) {
    // Without a matching file aIndex is left as the tree passed it in.
    if (FFiles && int(aNode->Index) < FFiles->size()) aIndex = ImageIndexOf(FFiles->at(aNode->Index));
  };
  pnlFiles->SetContent(treeFiles);
  pnlFiles->OnChange = [this](TQnFlipPanel*) { pnlFilesChange(); };
  outer->addWidget(pnlFiles, 1);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnGo = new QPushButton(QStringLiteral("&Go!"), this);
  btnGo->setObjectName(QStringLiteral("btnGo"));
  btnGo->setDefault(true);
  btnGo->setFixedSize(ScaleControlSize(110), ScaleControlSize(36));
  connect(btnGo, &QPushButton::clicked, this, [this] { done(mrOk); });
  buttons->addWidget(btnGo);
  btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setFixedSize(ScaleControlSize(110), ScaleControlSize(36));
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  buttons->addWidget(btnCancel);
  outer->addLayout(buttons);
}

TfrmImportOptions::~TfrmImportOptions() {
  // The tree is a child widget and is destroyed after this body, by the base class. It must let go
  // of the image list before the list is deleted, or it would hold a dangling pointer.
  treeFiles->Images = nullptr;
  delete FImages;
}

// Keeps the pointer, not a copy, so the list must outlive the form or be replaced by another call.
// Null counts as an empty list. Call it again after changing the list, since the row count and the
// caption are set only here.
void TfrmImportOptions::SetFiles(const QStringList* aFiles) {
  FFiles = aFiles;
  const int count = aFiles ? int(aFiles->size()) : 0;
  treeFiles->SetRootNodeCount(count);
  pnlFiles->SetCaption(GetLocalizedConstFmt(QStringLiteral("sAboutToImportFiles"), {qint64(count)}));
}

void TfrmImportOptions::pnlFilesChange() {
  const int delta = ScaleControlSize(kFileListHeight);
  // The same scaled amount is added and taken away, so the form returns to its old height. If 100
  // scales to 150, a form 700 high grows to 850 and shrinks back to 700.
  resize(width(), height() + (pnlFiles->Expanded() ? delta : -delta));
}

// Report.DOC and notes.doc share one entry because the extension is lowercased. The icon comes
// from the first file of that kind.
int TfrmImportOptions::ImageIndexOf(const QString& aFile) {
  // One entry per kind of file, in the order the kinds are first shown.
  const QString kind = ExtractFileExt(aFile).toLower();
  auto it = FImageOfKind.constFind(kind);
  if (it != FImageOfKind.constEnd()) return *it;
  const QIcon icon = QnFileKindIcon(aFile);
  // The count before appending is the new icon's position: 0 for the first, 1 for the next. A kind
  // without an icon gets -1 and takes no position, and the -1 is remembered too, so the lookup is
  // not repeated.
  const int index = icon.isNull() ? -1 : FImages->Count();
  if (index >= 0) FImages->Images << icon;
  FImageOfKind.insert(kind, index);
  return index;
}
bool TfrmImportOptions::GetImportOptions(QStringList& aFiles, const TQnImportOptions&) {
  auto form = std::make_unique<TfrmImportOptions>();
  // Passing the address is enough: aFiles belongs to the caller and outlives the form, which is
  // gone when this function returns.
  form->SetFiles(&aFiles);
  return ShowModalEx(form.get(), nullptr, true) == mrOk;
}
