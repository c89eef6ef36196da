// The Export dialog's whole flow offscreen with the outline report as its
// index (through the Word stand-in): the files and "_Index.docx" whose
// links lead to them; a broken template reaches the crash reporter with its
// message, after the documents were written, leaving no copy and no label.
#include "DocFixture.h"
#include "ExportFormU.h"
#include "ExportTestSupport.h"
#include "ExportToFolderFrameU.h"
#include "NullHostApp.h"
#include "OfficeTools.h"
#include "OutlineReportTemplateU.h"
#include "PrjOutlineRptExporterMSWordU.h"
#include "QnDocU.h"
#include "QnLinkLabel.h"
#include "TobrinUtils.h"
#include "WordApi.h"
#include "WordConst.h"
#include "crash/CrashReporter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace exporttest;

namespace {

// Exports a small project through the real dialog and checks the files on disk, the dialog's
// labels and the messages handed to the crash handler. The fixture puts its own host with one Word
// application in place of the current one, builds a book with a nested part, and restores the
// previous host at the end. ExportWithIndex takes the dialog up to the click on the export button,
// and each test then examines what that click left. The host has to be installed before the dialog
// is made and must stay until the dialog is gone.
class TWordHost : public qntest::TNullHostApp {
public:
  word::ApplicationPtr App = wordtest::NewApplication();
  word::ApplicationPtr GetWordApp() override { return App; }
};

// The temp folder is shared with whatever else runs on the machine, so this lists by prefix.
// Hidden folders are included, otherwise a leftover could escape the check.
QStringList ReportFolders() {
  return QDir(TZuHelper::GetTempDir()).entryList({QStringLiteral("qn-report-*")}, QDir::Dirs | QDir::Hidden);
}

class OutlineReportDialog : public ::testing::Test {
protected:
  // Host is declared before FPrevHost, so it is already built when the initializer passes it to
  // SetHostApp.
  OutlineReportDialog() : FPrevHost(SetHostApp(Host)) {
    Book = P.AddFolder(P.Drafts(), QStringLiteral("Book"));
    P.AddDoc(Book, QStringLiteral("One"));
    P.AddDoc(P.AddFolder(Book, QStringLiteral("Part")), QStringLiteral("Two"));
  }
  ~OutlineReportDialog() override {
    // The dialog goes first, while the test's host is still installed. Deleting a null Dlg does
    // nothing, which covers a test that has already deleted it.
    delete Dlg;
    SetHostApp(FPrevHost);
  }
  // The ASSERT macros need a function that returns void, and they leave only this helper, not the
  // calling test.
  void ExportWithIndex() {
    // The exporter gets a callback instead of a finished path. It reads Common and Host through
    // the fixture, so the fixture must outlive the exporter, which is moved into the dialog.
    auto exporter = std::make_unique<TPrjOutlineRptExporterMSWord>(
        [this] { return word::GetPrjOutlineRptTemplateFileName(Common, Host->App); });
    Dlg = new TfrmExport(nullptr, std::move(exporter));
    Fra = Dlg->fraExportToFolder;
    ASSERT_TRUE(Dlg->InitForExport(P.Options(Book, QString(), true)));
    Dlg->show();
    ASSERT_TRUE(Fra->chkGenIndex->isChecked());
    Fra->edtTarget->setText(Target);
    QTest::mouseClick(Fra->btnExportNow, Qt::LeftButton);
  }
  // isVisibleTo asks whether the widget would show if Dlg did, so the answer does not depend on
  // the dialog itself still being on screen.
  bool Shown(QWidget* w) { return w->isVisibleTo(Dlg); }

  std::shared_ptr<TWordHost> Host = std::make_shared<TWordHost>();
  TExportProject P;
  TQnDoc* Book = nullptr;
  TfrmExport* Dlg = nullptr;
  TfraExportToFolder* Fra = nullptr;
  QString Common = P.Path(QStringLiteral("common"));
  QString Target = P.Path(QStringLiteral("out"));

private:
  IHostAppPtr FPrevHost;
};

TEST_F(OutlineReportDialog, TheIndexListsTheFilesWithLinksThatResolve) {
  QN_REQUIRE_TOOLS(wordtest::MissingPythonDocx());
  ExportWithIndex();
  EXPECT_TRUE(Shown(Fra->lblOk));
  EXPECT_EQ(ListTree(Target), (QStringList{"1 - One.docx", "2 - Part/", "2 - Part/1 - Two.docx", "_Index.docx"}));
  // The report's private folder goes with the dialog's exporter.
  delete Dlg;
  // Reset so that the fixture's destructor does not delete the dialog a second time.
  Dlg = nullptr;
  EXPECT_TRUE(ReportFolders().isEmpty());
  QString error;
  const QJsonObject view = wordtest::pythondocx::View(QDir(Target).filePath("_Index.docx"), &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  QStringList links;
  // The walk takes the second entry of "cells" and the first cell of each of its rows. Links are
  // stored percent-encoded, so "1%20-%20One.docx" is decoded to "1 - One.docx" before the
  // comparison.
  for (const QJsonValue& row : view.value("cells").toArray().at(1).toArray())
    for (const QJsonValue& l : row.toArray().at(0).toObject().value("links").toArray())
      links << QUrl::fromPercentEncoding(l.toString().toUtf8());
  EXPECT_EQ(links, (QStringList{"1 - One.docx", "2 - Part/1 - Two.docx"}));
  for (const QString& l : links) EXPECT_TRUE(QFileInfo(QDir(Target).filePath(l)).isFile()) << l.toStdString();
}

TEST_F(OutlineReportDialog, ATemplateWithTwoRowsInItsFirstTableStopsTheIndexOnly) {
  QDir().mkpath(Common);
  {
    word::DocumentPtr doc = Host->App->Documents()->Add();
    // Builds two tables of two rows each. The paragraph inserted before each one keeps the tables
    // from joining, and the content range is read again so that the collapse lands behind that
    // paragraph.
    for (int rows : {2, 2}) {
      auto end = doc->Content();
      end->Collapse(word::wd::wdCollapseEnd);
      end->InsertParagraphAfter();
      end = doc->Content();
      end->Collapse(word::wd::wdCollapseEnd);
      doc->Tables()->Add(end, rows, 2);
    }
    word::SaveAsArgs save;
    save.FileName = QDir(Common).filePath(word::cPrjOutlineRptTemplateName);
    ASSERT_TRUE(doc->SaveAs(save));
    doc->Close(word::wd::wdDoNotSaveChanges);
  }
  // A snapshot taken before the export, so folders that were already there do not count against
  // it.
  const QStringList before = ReportFolders();
  QStringList reports;
  // The handler writes to a local list by reference, so the previous handler is put back as soon
  // as the export returns.
  auto previous = qn::SetCrashHandler([&](const qn::TCrashReport& r) { reports << r.Message; });
  ExportWithIndex();
  qn::SetCrashHandler(previous);
  EXPECT_EQ(reports, QStringList{"The Word template document for project outlien report is not valid!"});
  EXPECT_EQ(ListTree(Target), (QStringList{"1 - One.docx", "2 - Part/", "2 - Part/1 - Two.docx"}));
  EXPECT_EQ(ReportFolders(), before);
  EXPECT_FALSE(Shown(Fra->lblOk) || Shown(Fra->lblFailed));
  // The template was closed above, so a count of zero shows that the failed report left no
  // document open in Word either.
  EXPECT_EQ(Host->App->Documents()->Count(), 0);
}

}  // namespace
