// TfraCompileOptions: the options of one compile run (which documents of
// the branch take part, and how they are joined) as a frame. It keeps its
// own copy of the options; the branch it holds is only named and asked
// whether it has documents to compile.
#pragma once

#include "QnDocTypesU.h"

#include <QFrame>
#include <QList>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class TQnLinkLabel;

class TfraCompileOptions : public QFrame {
  Q_OBJECT
public:
  explicit TfraCompileOptions(QWidget* parent = nullptr);

  // Keeps the options, names the branch and shows the flags; the two
  // dependent boxes are enabled only while the box above them is checked.
  void SetCompileOptions(const TQnCompileOptions& aOptions);
  // The flags as the controls show them; a disabled box counts as it is
  // checked. ParentDoc is left as it is.
  void GetCompileOptionsFromUI(TQnCompileOptions& aOptions) const;
  // False, after telling the user why, when the run would produce nothing:
  // neither titles nor texts (an error alert, only when aShowHint), or no
  // document of the branch meets the options (a message box, always).
  bool ValidateOptions(bool aShowHint);

  // The branch given with the options (nil after ForgetBranch).
  TQnDoc* ParentDoc() const { return FOptions.ParentDoc; }
  // Drops the branch, so that nothing reaches it once its project is gone.
  void ForgetBranch();

  // The radio item chosen in gbFilter (0 to 3), and the flags of an item.
  int FilterIndex() const;
  void SetFilterIndex(int aIndex);
  static int FilterIndexOf(bool aVisibleDocsOnly, bool aExplicitlyIncludedOnly);

  QLabel* lblBranchLabel;
  TQnLinkLabel* lblBranch;
  TQnLinkLabel* lblFilter;
  QGroupBox* gbFilter;
  QList<QRadioButton*> gbFilterItems;
  TQnLinkLabel* lblDocProperties;
  QCheckBox* chkIncludeTitles;
  QCheckBox* chkHeadingStyles;
  QCheckBox* chkGenTOC;
  QCheckBox* chkTocAtDocEnd;
  QCheckBox* chkIncludeTexts;

private:
  void CreateControls();
  void UpdateDependentBoxes();

  TQnCompileOptions FOptions;
  QButtonGroup* FFilterGroup;
};
