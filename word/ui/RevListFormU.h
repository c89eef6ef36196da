// TfrmRevList: the revisions of a project's backup archive, newest first,
// with a search over their names, remarks and times, and a Revert cell per
// row that asks for confirmation. The list shown stays the caller's.
#pragma once

#include "BaseForm.h"
#include "QnBackupMgrU.h"
#include "VirtualTreeNodes.h"

#include <QString>

#include <vector>

class QLabel;
class QPushButton;
class TQnProject;
class TQnStringTree;
class TVTImageList;
class TZuButtonedEdit;
class TzuChromePanel;

class TfrmRevList : public TfrmBase {
  Q_OBJECT
public:
  // The tree's columns.
  enum TColumn { colRev, colName, colTime, colRemarks, colRevert };

  explicit TfrmRevList(QWidget* parent = nullptr);
  ~TfrmRevList() override;

  // Shows the revisions of aRevList (not owned; it must outlive the form)
  // over aParentForm. True only for a confirmed revert, with the revision
  // and whether to save the project as a revision first; otherwise both out
  // values keep what the caller put there. aPrj is the project the archive
  // belongs to.
  static bool ShowRevList(QWidget* aParentForm, TQnProject* aPrj, bool& aBackupBeforeRevert, int& aRevertToRevNum,
                          const TQnRevList& aRevList);

  // The rows the form shows, one per revision, newest first.
  void SetRevList(const TQnRevList* aRevList);
  // Asks for confirmation of a revert to aRevNo; true when confirmed.
  // aMakeBakFirst receives the dialog's check box in every case.
  bool ConfirmRevert(int aRevNo, bool& aMakeBakFirst);

  int ChosenRevNum() const { return FRevertToRevNum; }
  bool BackupFirst() const { return FBackupFirst; }

  QLabel* lblSearch;
  TZuButtonedEdit* edtSearch;
  TQnStringTree* treeList;
  TzuChromePanel* pnlButtons;
  QPushButton* btnOK;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  void reject() override;

private:
  // One row: the revision and the time as the list shows it.
  struct TRevRow {
    const TQnRev* Rev = nullptr;
    QString FriendlyTime;
  };

  void CreateTree();
  void FitColumns();
  void edtSearchChange();
  // The queued step after a change of the search text: rows that match stay.
  void FilterRows();
  void UpdateClearButton();
  void RevertClick(PVirtualNode aNode);
  const TRevRow* RowOf(PVirtualNode aNode) const;

  std::vector<TRevRow> FRows;
  TVTImageList* FRevertImages;
  int FRevertToRevNum = -1;
  bool FBackupFirst = true;
  bool FColumnsFitted = false;
};
