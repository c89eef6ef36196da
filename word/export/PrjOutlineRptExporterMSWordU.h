// The outline report: a copy of the report template filled through Word
// with the project (table 1) and one row per document of the exported
// branch (table 2), with links to the files the folder export wrote. It is
// the export's index document.
#pragma once

#include "QnExporterU.h"
#include "WordFwd.h"

#include <QString>
#include <QStringList>

#include <functional>

class TQnDoc;
class TQnDocList;

class TPrjOutlineRptExporterMSWord : public TQnExporter {
public:
  // Gives the template's path (raises when there is none); empty: the
  // all-users folder's template, written there first when missing.
  using TTemplateLookup = std::function<QString()>;
  explicit TPrjOutlineRptExporterMSWord(TTemplateLookup aTemplateLookup = {});
  // Removes the private folders of the reports this exporter made, with
  // any report still in them.
  ~TPrjOutlineRptExporterMSWord() override;

  // The template copied into a new owner-only folder, opened hidden in
  // the host's Word, both tables filled, closed saving it in every case.
  // aOptions.ReturnStr is the filled copy's path. Raises on a missing or
  // invalid template or a failing copy; the copy is then removed.
  bool DoExport(TQnExportOptions& aOptions) override;

  // Plugs a new outline report with aTemplateLookup in as the index
  // exporter of every folder export (the application object does this).
  static void InstallAsIndexExporter(TTemplateLookup aTemplateLookup = {});

private:
  void FillProjectInfoTable(const word::DocumentPtr& aDoc, const TQnExportOptions& aOptions);
  void FillOutlineTable(const word::DocumentPtr& aDoc, TQnExportOptions& aOptions);
  void FillOutlineRow(const word::DocumentPtr& aDoc, const word::TablePtr& aTable, int aRow, TQnDoc* aQnDoc,
                      TQnExportOptions& aOptions);
  QString TemplateFileName() const;

  TTemplateLookup FTemplateLookup;
  QStringList FPrivateFolders;
};
