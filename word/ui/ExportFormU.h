// TfrmExport: the Export dialog of the outline and the project manager. It
// names the branch about to be exported, offers to leave out the documents
// the outline's filter hides (only when the branch has such documents), and
// holds the export pages (one: export to a folder). The dialog keeps its own
// copy of the export options; callers create it for one use.
#pragma once

#include "BaseForm.h"
#include "QnExporterU.h"
#include "QnProjectTypesU.h"

#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TfraExportToFolder;
class TQnLinkLabel;
class TzuChromePanel;

class TfrmExport : public TfrmBase {
  Q_OBJECT
public:
  // aIndexExporter: the folder export's index exporter (see TExportToFolder).
  explicit TfrmExport(QWidget* parent = nullptr, std::unique_ptr<TQnExporter> aIndexExporter = nullptr);

  // mrCancel at once when the options name no document or no project, or
  // the project's file is not open; otherwise shows the dialog modally over
  // aParentForm and returns how it ended (mrOk after "click here to open
  // the folder").
  int MyShowModal(TQnExportOptions& aOptions, QWidget* aParentForm);
  // The set-up MyShowModal does before showing: false (and nothing set up)
  // for options it refuses.
  bool InitForExport(const TQnExportOptions& aOptions);
  // The dialog's copy of the options.
  const TQnExportOptions& Options() const { return FOptions; }

  TzuChromePanel* pnlTop;
  QLabel* lblAboutToExport;
  TQnLinkLabel* lblDocName;
  QCheckBox* chkVisibleOnly;
  QLabel* lblFilterHint;
  QListWidget* lstPages;
  QStackedWidget* pgcMain;
  QWidget* tabExportToFolder;
  TfraExportToFolder* fraExportToFolder;
  TzuChromePanel* pnlBottom;
  QPushButton* btnClose;

  // Esc ends the dialog as Close does.
  void reject() override;

private:
  void CreateControls(std::unique_ptr<TQnExporter> aIndexExporter);
  void btnExportNowClick();
  void lblOkClick();

  TQnExportOptions FOptions;
};
