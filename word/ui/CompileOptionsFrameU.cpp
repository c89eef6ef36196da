/*
 * Shows a set of compile options as controls and reads them back. SetCompileOptions keeps a copy
 * in FOptions and sets the controls; from then on the controls hold the current flags, while
 * FOptions supplies the branch. ValidateOptions joins the two to ask the branch whether anything
 * would be compiled. The two filter flags are packed into one radio index, and the numbering must
 * agree in CreateControls, FilterIndexOf and GetCompileOptionsFromUI.
 */
#include "CompileOptionsFrameU.h"

#include "ExportUiPartsU.h"
#include "LocalizedConstU.h"
#include "QnAppServicesU.h"
#include "QnDocU.h"
#include "QnLinkLabel.h"
#include "TobrinUtils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using exportui::Named;
using exportui::S;

namespace {

TQnLinkLabel* NewBoldLink(const QString& aText, QWidget* aParent, const char* aName) {
  auto* label = Named(new TQnLinkLabel(aText, aParent), aName);
  // One of these labels shows a document's title; as plain text, a title holding something like
  // "<b>" appears as it was typed and is not taken as markup.
  label->setTextFormat(Qt::PlainText);
  label->setFont(exportui::BoldFontOf(label));
  return label;
}

QCheckBox* NewBox(const QString& aText, QWidget* aParent, const char* aName) {
  return Named(new QCheckBox(aText, aParent), aName);
}

// A check box under another one, shifted right.
QHBoxLayout* Indented(QCheckBox* aBox) {
  auto* row = new QHBoxLayout();
  row->setContentsMargins(S(26), 0, 0, 0);
  row->addWidget(aBox);
  return row;
}

}  // namespace

TfraCompileOptions::TfraCompileOptions(QWidget* parent) : QFrame(parent) { CreateControls(); }

void TfraCompileOptions::CreateControls() {
  setObjectName(QStringLiteral("fraCompileOptions"));
  QFont f(QStringLiteral("Segoe UI"));
  f.setPixelSize(S(16));
  setFont(f);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(S(16), S(12), S(16), S(12));
  column->setSpacing(S(6));

  auto* branchRow = new QHBoxLayout();
  lblBranchLabel = Named(new QLabel(QStringLiteral("Branch To Compile:"), this), "lblBranchLabel");
  lblBranch = NewBoldLink(QStringLiteral("Drafts Folder"), this, "lblBranch");
  lblBranch->setStyleSheet(QStringLiteral("color: #1a5fb4;"));
  branchRow->addWidget(lblBranchLabel);
  branchRow->addWidget(lblBranch, 1);
  column->addLayout(branchRow);
  column->addSpacing(S(8));

  lblFilter = NewBoldLink(QStringLiteral("Which Documents To Include"), this, "lblFilter");
  column->addWidget(lblFilter);
  gbFilter = Named(new QGroupBox(this), "gbFilter");
  auto* items = new QVBoxLayout(gbFilter);
  FFilterGroup = new QButtonGroup(this);
  const QStringList texts = {
      QStringLiteral("All documents"),
      QStringLiteral("All documents that are marked as \"Included When Compile\""),
      QStringLiteral("All visible documents"),
      QStringLiteral("All visible documents that are marked as \"Included When Compile\""),
  };
  for (int i = 0; i < texts.size(); ++i) {
    auto* item = new QRadioButton(texts[i], gbFilter);
    item->setObjectName(QStringLiteral("gbFilterItem%1").arg(i));
    items->addWidget(item);
    // The position in texts becomes the button's id, so reordering the texts would change what a
    // choice means.
    FFilterGroup->addButton(item, i);
    gbFilterItems << item;
  }
  // Starts with the narrowest choice, visible and marked documents, until SetCompileOptions sets
  // another.
  SetFilterIndex(3);
  column->addWidget(gbFilter);
  column->addSpacing(S(8));

  lblDocProperties = NewBoldLink(QStringLiteral("Document Properties"), this, "lblDocProperties");
  column->addWidget(lblDocProperties);
  chkIncludeTitles = NewBox(QStringLiteral("Include Document Titles Of The Outliner"), this, "chkIncludeTitles");
  chkHeadingStyles = NewBox(QStringLiteral("Apply Heading Styles To Titles"), this, "chkHeadingStyles");
  chkGenTOC = NewBox(QStringLiteral("Generate TOC (Table Of Contents) Base On Heading Styles"), this, "chkGenTOC");
  chkTocAtDocEnd = NewBox(QStringLiteral("TOC At Document End"), this, "chkTocAtDocEnd");
  chkIncludeTexts = NewBox(QStringLiteral("Include Document Texts"), this, "chkIncludeTexts");
  column->addWidget(chkIncludeTitles);
  column->addLayout(Indented(chkHeadingStyles));
  column->addWidget(chkGenTOC);
  column->addLayout(Indented(chkTocAtDocEnd));
  column->addWidget(chkIncludeTexts);
  column->addStretch(1);

  // Connected after the boxes are made, since UpdateDependentBoxes reaches four of them.
  connect(chkIncludeTitles, &QCheckBox::toggled, this, [this] { UpdateDependentBoxes(); });
  connect(chkGenTOC, &QCheckBox::toggled, this, [this] { UpdateDependentBoxes(); });
}

// Visible documents count 2 and marked ones 1: neither flag gives 0, marked only 1, visible only 2
// and both 3.
int TfraCompileOptions::FilterIndexOf(bool aVisibleDocsOnly, bool aExplicitlyIncludedOnly) {
  return (aVisibleDocsOnly ? 2 : 0) + (aExplicitlyIncludedOnly ? 1 : 0);
}

// The group answers -1 when no button is checked; GetCompileOptionsFromUI then reads both filter
// flags as false.
int TfraCompileOptions::FilterIndex() const { return FFilterGroup->checkedId(); }

void TfraCompileOptions::SetFilterIndex(int aIndex) {
  // An index without a button is ignored and the present choice stays.
  if (QAbstractButton* item = FFilterGroup->button(aIndex)) item->setChecked(true);
}

void TfraCompileOptions::SetCompileOptions(const TQnCompileOptions& aOptions) {
  FOptions = aOptions;
  lblBranch->setText(aOptions.ParentDoc ? aOptions.ParentDoc->Title() : QString());
  SetFilterIndex(FilterIndexOf(aOptions.VisibleDocsOnly, aOptions.ExplicitlyIncludedOnly));
  chkIncludeTitles->setChecked(aOptions.IncludeTitles);
  chkHeadingStyles->setChecked(aOptions.ApplyHeadingStyles);
  chkGenTOC->setChecked(aOptions.GenerateTOC);
  chkTocAtDocEnd->setChecked(aOptions.TOCAtDocEnd);
  chkIncludeTexts->setChecked(aOptions.IncludeTexts);
  // The toggled signals come only from boxes whose state changed, so the dependent boxes are
  // brought into line here in any case.
  UpdateDependentBoxes();
}

void TfraCompileOptions::GetCompileOptionsFromUI(TQnCompileOptions& aOptions) const {
  const int index = FilterIndex();
  // The reverse of FilterIndexOf: index 2 gives visible only, index 3 sets both flags.
  aOptions.VisibleDocsOnly = index == 2 || index == 3;
  aOptions.ExplicitlyIncludedOnly = index == 1 || index == 3;
  aOptions.IncludeTitles = chkIncludeTitles->isChecked();
  aOptions.ApplyHeadingStyles = chkHeadingStyles->isChecked();
  aOptions.GenerateTOC = chkGenTOC->isChecked();
  aOptions.TOCAtDocEnd = chkTocAtDocEnd->isChecked();
  aOptions.IncludeTexts = chkIncludeTexts->isChecked();
}

bool TfraCompileOptions::ValidateOptions(bool aShowHint) {
  // Tested first because it needs no branch: without titles and texts the result would be empty
  // whatever the documents are.
  if (!chkIncludeTitles->isChecked() && !chkIncludeTexts->isChecked()) {
    if (aShowHint)
      QnAppServices()->ShowErrorAlert(GetLocalizedConst(QStringLiteral("sMustIncTitlesOrTexts")), QString());
    return false;
  }
  // The copy brings the branch along, which the controls do not hold, and leaves FOptions as it
  // was loaded.
  TQnCompileOptions chosen = FOptions;
  GetCompileOptionsFromUI(chosen);
  // With no branch there are no documents to ask about, so the flags alone decide.
  if (!chosen.ParentDoc) return true;
  if (chosen.ParentDoc->HasChildrenMeetCompilationOptions(chosen, true)) return true;
  TZuHelper::MsgBox(GetLocalizedConstFmt(QStringLiteral("sNoChildDocsToCompile"), {chosen.ParentDoc->Title()}));
  return false;
}

void TfraCompileOptions::ForgetBranch() {
  // Only the pointer is dropped, the document itself is not deleted; the title goes too, so the
  // label does not name a branch that is no longer held.
  FOptions.ParentDoc = nullptr;
  lblBranch->clear();
}

// Disabling leaves the check mark alone, so a dependent box shows its earlier choice again once
// the box above it is checked.
void TfraCompileOptions::UpdateDependentBoxes() {
  chkHeadingStyles->setEnabled(chkIncludeTitles->isChecked());
  chkTocAtDocEnd->setEnabled(chkGenTOC->isChecked());
}
