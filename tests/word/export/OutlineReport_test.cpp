// The outline report as the export's index document, through the Word
// stand-in: the two tables cell by cell, the colour of the counts, the links
// to the exported files (judged by python-docx and LibreOffice), the branch
// document first, visible-only lists, an invalid template, and the template
// written into the all-users folder when it is missing.
#include "DocFixture.h"
#include "ExportTestSupport.h"
#include "ExportToFolderU.h"
#include "NullHostApp.h"
#include "OfficeTools.h"
#include "OutlineReportTemplateU.h"
#include "PrjOutlineRptExporterMSWordU.h"
#include "QnDocU.h"
#include "TobrinUtils.h"
#include "WordApi.h"
#include "WordConst.h"
#include "ZuFileUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace exporttest;

namespace {

// Hands out one and the same Word application for the life of the fixture, so the tests can open
// documents in it and count those that the code under test left open.
class TWordHost : public qntest::TNullHostApp {
public:
  word::ApplicationPtr App = wordtest::NewApplication();
  word::ApplicationPtr GetWordApp() override { return App; }
};

// The cells of one table as python-docx reads them.
struct TCellView {
  QString Text;
  // Lists, because a cell may hold several runs and links. A count expected in one colour must
  // therefore match a list with exactly one entry.
  QStringList Colors, Links;
};
using TTableView = QList<QList<TCellView>>;

// Turns the nested JSON arrays, tables of rows of cells, into plain lists. An error is recorded as
// a failure but does not stop the test. The caller must check the number of tables before it uses
// an index.
QList<TTableView> ReadTables(const QString& aDocx) {
  QString error;
  const QJsonObject view = wordtest::pythondocx::View(aDocx, &error);
  EXPECT_TRUE(error.isEmpty()) << error.toStdString();
  QList<TTableView> out;
  for (const QJsonValue& t : view.value("cells").toArray()) {
    TTableView table;
    for (const QJsonValue& r : t.toArray()) {
      QList<TCellView> row;
      for (const QJsonValue& c : r.toArray()) {
        const QJsonObject o = c.toObject();
        TCellView cell{o.value("text").toString(), {}, {}};
        for (const QJsonValue& v : o.value("colors").toArray()) cell.Colors << v.toString();
        for (const QJsonValue& v : o.value("links").toArray()) cell.Links << v.toString();
        row << cell;
      }
      table << row;
    }
    out << table;
  }
  return out;
}

// Columns count from 1, as in Word, while direct access such as tables[0][1] counts from 0. A row
// that is too short gives an empty text instead of a crash.
QStringList Column(const TTableView& aTable, int aColumn) {
  QStringList out;
  for (const auto& row : aTable) out << row.value(aColumn - 1).Text;
  return out;
}

// Entries in the temporary folder that a report left behind.
QStringList ReportFolders() {
  return QDir(TZuHelper::GetTempDir()).entryList({QStringLiteral("qn-report-*")}, QDir::Dirs | QDir::Hidden);
}

class OutlineReport : public ::testing::Test {
protected:
  // Host is declared before FPrevHost and so already exists when SetHostApp runs in this
  // initialiser. Moving FPrevHost above it would install an empty pointer.
  OutlineReport() : FPrevHost(SetHostApp(Host)) {}
  // The host is global, so the previous one is put back for the tests that follow.
  ~OutlineReport() override { SetHostApp(FPrevHost); }

  TPrjOutlineRptExporterMSWord::TTemplateLookup Lookup() {
    // The template is looked up when the exporter calls this and not when it is made. The lambda
    // holds the fixture's address, so it must not be used after the fixture is gone.
    return [this] { return word::GetPrjOutlineRptTemplateFileName(Common, Host->App); };
  }
  bool Export(TQnDoc* aBranch, bool aVisibleOnly = false) {
    Options = P.Options(aBranch, Target, aVisibleOnly);
    // Uses the real report exporter in place of the fake, and the true in the next line asks for
    // the index.
    TExportToFolder exporter(std::make_unique<TPrjOutlineRptExporterMSWord>(Lookup()));
    return exporter.PerformExport(Options, true);
  }
  QString Index() const { return QDir(Target).filePath(QStringLiteral("_Index.docx")); }

  std::shared_ptr<TWordHost> Host = std::make_shared<TWordHost>();
  TExportProject P;
  QString Common = P.Path(QStringLiteral("common"));
  QString Target = P.Path(QStringLiteral("out"));
  TQnExportOptions Options;

private:
  IHostAppPtr FPrevHost;
};

TEST_F(OutlineReport, FillsBothTablesWithLinksAndColouredCounts) {
  QN_REQUIRE_TOOLS(wordtest::MissingPythonDocx() + wordtest::MissingSoffice());
  QDir().mkpath(Common);
  P.Prj->SetNotes(QStringLiteral("Project notes"));
  // The status and the label must be in the project's lists under these ids, because the report
  // shows their names and the document holds just 7 and 3.
  P.Prj->StatusList().Add(new TQnDocStatus(7, QStringLiteral("Revised")));
  P.Prj->LabelList().Add(new TQnDocLabel(3, QStringLiteral("Red")));
  const qint32 hero = P.Db->AddTagToProject({-1, QStringLiteral("hero"), 0});
  const qint32 plot = P.Db->AddTagToProject({-1, QStringLiteral("plot"), 0});

  TQnDoc* part = P.AddFolder(P.Drafts(), QStringLiteral("Part One"));
  TQnDoc* ch1 = P.AddDoc(part, QStringLiteral("Chapter 1"));
  ch1->SetStatusId(7);
  ch1->SetLabelId(3);
  ASSERT_TRUE(P.Db->TagDoc(ch1, hero));
  ASSERT_TRUE(P.Db->TagDoc(ch1, plot));
  ch1->SetSynopsis(QStringLiteral("Opening"));
  ch1->SetNotes(QStringLiteral("Check dates"));
  ch1->SetWordCount(50);
  ch1->SetTargetWordCount(100);  // below: red
  ch1->SetCharCount(900);
  ch1->SetTargetCharCount(500);  // above: black
  ch1->SetIncludedInOutput(false);
  TQnDoc* ch2 = P.AddDoc(part, QStringLiteral("Chapter 2"));
  // The mirror image of Chapter 1: 300 words over a target of 100 and 100 characters under a
  // target of 2000. Both count columns are thus seen in both colours.
  ch2->SetWordCount(300);
  ch2->SetTargetWordCount(100);
  ch2->SetCharCount(100);
  ch2->SetTargetCharCount(2000);
  // A sub-folder named like the target folder, so that the target's path
  // text appears twice in the file's path.
  TQnDoc* sub = P.AddFolder(part, QStringLiteral("out"));
  TQnDoc* deep = P.AddDoc(sub, QStringLiteral("Deep"));
  TQnDoc* empty = P.AddDoc(P.Drafts(), QStringLiteral("Epilogue"), QByteArray());  // no stored content

  ASSERT_TRUE(Export(P.Drafts()));
  ASSERT_TRUE(IsExistingFile(Index()));
  EXPECT_TRUE(IsExistingFile(QDir(Common).filePath(QStringLiteral("Project Outline Report.docx"))));
  EXPECT_TRUE(ReportFolders().isEmpty());
  // With an index the recorded paths are cleared once it has used them. Without one they stay, as
  // the tests of the plain folder export rely on.
  for (TQnDoc* d : {ch1, ch2, deep}) EXPECT_TRUE(d->LastExportedFile().isEmpty());  // used up

  const QList<TTableView> tables = ReadTables(Index());
  ASSERT_EQ(tables.size(), 2);
  EXPECT_EQ(Column(tables[0], 1), word::PrjOutlineRptInfoLabels());
  EXPECT_EQ(tables[0][0][1].Text, P.Prj->FileName());
  EXPECT_EQ(tables[0][1][1].Text, QStringLiteral("Project notes"));
  EXPECT_FALSE(tables[0][2][1].Text.isEmpty());

  const TTableView& t = tables[1];
  QStringList header;
  for (const auto& c : t[0]) header << c.Text;
  EXPECT_EQ(header, word::PrjOutlineRptColumnNames());
  // These are outline numbers of the project and not the numbers in the file names: Drafts is the
  // second top folder, so its first child is 2.1. Documents carry their extension and folders do
  // not. Epilogue is listed although it has no file.
  EXPECT_EQ(Column(t, 1), QStringList({header[0], "2.1 Part One", "2.1.1 Chapter 1.docx", "2.1.2 Chapter 2.docx",
                                       "2.1.3 out", "2.1.3.1 Deep.docx", "2.2 Epilogue.docx"}));
  const QList<TCellView>& r1 = t[2];
  QStringList texts;
  for (const auto& c : r1) texts << c.Text;
  EXPECT_EQ(texts.mid(1), QStringList({"Revised", "Red", "hero,plot", "Opening", "Check dates", "50", "100", "900",
                                       "500", "No", ch1->GetBreakTypeName(), ch1->CreatedTimeAsString(),
                                       ch1->ModifiedTimeTimeAsString(), QString::number(ch1->DocId())}));
  // Index 6 is the word count, 50 of 100, and index 8 the character count, 900 of 500. The colour
  // belongs to the count and depends on the target in the cell after it.
  EXPECT_EQ(r1[6].Colors, QStringList{"FF0000"});
  EXPECT_EQ(r1[8].Colors, QStringList{"000000"});
  EXPECT_EQ(t[3][6].Colors, QStringList{"000000"});
  EXPECT_EQ(t[3][8].Colors, QStringList{"FF0000"});
  EXPECT_EQ(t[3][10].Text, QStringLiteral("Yes"));
  EXPECT_EQ(t[3][14].Text, QString::number(ch2->DocId()));

  // Links relative to the index's folder, with "/", only where a file was
  // written: not for folders nor for the document without content.
  QStringList links;
  // The document stores the blanks of the file names percent-encoded, so the links are decoded
  // before the comparison. Joining them with a bar would show up a second link in one cell.
  for (const auto& row : t.mid(1)) links << QUrl::fromPercentEncoding(row[0].Links.join('|').toUtf8());
  // "3 - out" is still complete. Only the target folder at the front of the path is cut off,
  // although its name occurs again further down.
  EXPECT_EQ(links, QStringList({"", "1 - Part One/1 - Chapter 1.docx", "1 - Part One/2 - Chapter 2.docx", "",
                                "1 - Part One/3 - out/1 - Deep.docx", ""}));
  for (const QString& l : links) {
    if (!l.isEmpty()) {
      EXPECT_TRUE(IsExistingFile(QDir(Target).filePath(l))) << l.toStdString();
    }
  }
  (void)empty;

  // LibreOffice opens the index; each link it sees leads to an exported
  // file. Its flat file is written into a folder of its own; its relative
  // links start from that folder.
  const QString lo = P.Path(QStringLiteral("lo"));
  QDir().mkpath(lo);
  // An empty string from Convert means that it succeeded; otherwise the text shows up in the
  // failure.
  ASSERT_EQ(wordtest::libreoffice::Convert({Index()}, QStringLiteral("fodt:OpenDocument Text Flat XML"), lo), "");
  const QString fodt = QString::fromUtf8(qntest::ReadFile(QDir(lo).filePath(QStringLiteral("_Index.fodt"))));
  static const QRegularExpression href(QStringLiteral("<text:a [^>]*xlink:href=\"([^\"]*)\""));
  const QString base = lo + QStringLiteral("/");
  QStringList seen;
  for (auto it = href.globalMatch(fodt); it.hasNext();) {
    const QString link = QUrl::fromPercentEncoding(it.next().captured(1).toUtf8());
    // LibreOffice may write a link as a file URL or as a relative path. The first is turned into a
    // local path, the second is resolved from the folder of the flat file, and cleanPath removes
    // its ".." steps.
    seen << (link.startsWith(QStringLiteral("file:")) ? QUrl(link).toLocalFile() : QDir::cleanPath(base + link));
  }
  // Three links for Chapter 1, Chapter 2 and Deep. The two folders and Epilogue have none.
  ASSERT_EQ(seen.size(), 3) << fodt.toStdString();
  for (const QString& path : seen) EXPECT_TRUE(IsExistingFile(path)) << path.toStdString();
}

TEST_F(OutlineReport, TheBranchDocumentComesFirstAndVisibleOnlyListsTheVisible) {
  QN_REQUIRE_TOOLS(wordtest::MissingPythonDocx());
  TQnDoc* book = P.AddDoc(P.Drafts(), QStringLiteral("Book"));
  P.AddDoc(book, QStringLiteral("Shown"));
  TQnDoc* hidden = P.AddDoc(book, QStringLiteral("Hidden"));
  P.AddDoc(book, QStringLiteral("Also shown"));
  hidden->SetIsVisible(false);

  ASSERT_TRUE(Export(book));
  // value(1) gives an empty table when the index has fewer than two, so a broken report ends in a
  // failed comparison. mid(1) drops the header.
  QStringList all = Column(ReadTables(Index()).value(1), 1).mid(1);
  EXPECT_EQ(all, QStringList({"2.1 Book.docx", "2.1.1 Shown.docx", "2.1.2 Hidden.docx", "2.1.3 Also shown.docx"}));

  QDir(Target).removeRecursively();
  ASSERT_TRUE(Export(book, true));
  all = Column(ReadTables(Index()).value(1), 1).mid(1);
  // Numbers count visible nodes only: the empty Inbox is hidden.
  EXPECT_EQ(all, QStringList({"1.1 Book.docx", "1.1.1 Shown.docx", "1.1.2 Also shown.docx"}));
}

TEST_F(OutlineReport, AnInvalidTemplateRaisesLeavesNoCopyAndKeepsTheExportedFiles) {
  // Table 1 with only two rows.
  QDir().mkpath(Common);
  {
    word::DocumentPtr doc = Host->App->Documents()->Add();
    auto end = doc->Content();
    // Collapsing to the end makes the next insertion go behind what is there. The range is fetched
    // anew each time because every insertion moves the end of the document.
    end->Collapse(word::wd::wdCollapseEnd);
    doc->Tables()->Add(end, 2, 2);
    end = doc->Content();
    end->Collapse(word::wd::wdCollapseEnd);
    // Word joins two tables that touch, so a paragraph must stand between them, or the template
    // would have one table.
    end->InsertParagraphAfter();
    end = doc->Content();
    end->Collapse(word::wd::wdCollapseEnd);
    doc->Tables()->Add(end, 2, 15);
    word::SaveAsArgs save;
    // Saved under the name the lookup searches for, so this file is found and no good template is
    // written in its place.
    save.FileName = QDir(Common).filePath(word::cPrjOutlineRptTemplateName);
    ASSERT_TRUE(doc->SaveAs(save));
    doc->Close(word::wd::wdDoNotSaveChanges);
  }
  TQnDoc* ch = P.AddDoc(P.Drafts(), QStringLiteral("Chapter"));
  // The temporary folder may hold report folders from elsewhere, so the check compares with this
  // list and does not expect an empty one.
  const QStringList before = ReportFolders();
  try {
    Export(P.Drafts());
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "The Word template document for project outlien report is not valid!");
  }
  EXPECT_EQ(ReportFolders(), before);
  // The test closed its own document above, so zero means that the export closed what it had
  // opened, even though it ended in an exception.
  EXPECT_EQ(Host->App->Documents()->Count(), 0);  // closed
  // The documents are written before the index is begun, so an invalid template costs the index
  // alone.
  EXPECT_TRUE(IsExistingFile(QDir(Target).filePath(QStringLiteral("1 - Chapter.docx"))));
  EXPECT_FALSE(PathExists(Index()));
  (void)ch;
}

TEST_F(OutlineReport, AMissingTemplateIsWrittenIntoTheCommonFolderOrNamed) {
  QDir().mkpath(Common);
  const QString docx = QDir(Common).filePath(word::cPrjOutlineRptTemplateName);
  // The common folder is still empty here. The call writes the template and returns its path,
  // which the lines below open to check.
  EXPECT_EQ(word::GetPrjOutlineRptTemplateFileName(Common, Host->App), docx);
  word::OpenArgs open;
  open.FileName = docx;
  word::DocumentPtr doc = Host->App->Documents()->Open(open);
  ASSERT_EQ(doc->Tables()->Count(), 2);
  EXPECT_EQ(doc->Tables()->Item(1)->Rows()->Count(), 3);
  EXPECT_EQ(doc->Tables()->Item(2)->Rows()->Count(), 2);
  // Word ends the text of a cell with a carriage return and the character 7, so the plain label
  // would not compare equal. Cell 15 in the header row is the last column.
  EXPECT_EQ(doc->Tables()->Item(2)->Cell(1, 15)->Range()->Text(), QStringLiteral("Id\r\x07"));
  doc->Close(word::wd::wdDoNotSaveChanges);

  // A folder that cannot be made: its parent is a file.
  const QString blocker = P.Path(QStringLiteral("blocker"));
  qntest::WriteFile(blocker, "file");
  const QString folder = blocker + QStringLiteral("/Quillnest");
  try {
    word::GetPrjOutlineRptTemplateFileName(folder, Host->App);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Missing file: " + QDir(folder).filePath(word::cPrjOutlineRptTemplateName));
  }
  EXPECT_EQ(Host->App->Documents()->Count(), 0);  // the new template was closed
}

TEST_F(OutlineReport, TheApplicationsFactoryMakesTheIndexOfAFolderExport) {
  // Passing null clears the factory and returns the old one, so the exporter below can only come
  // from InstallAsIndexExporter.
  auto previous = SetIndexExporterFactory(nullptr);
  TPrjOutlineRptExporterMSWord::InstallAsIndexExporter(Lookup());
  P.AddDoc(P.Drafts(), QStringLiteral("Chapter"));
  Options = P.Options(P.Drafts(), Target);
  TExportToFolder exporter;  // the index exporter from the factory
  EXPECT_TRUE(exporter.PerformExport(Options, true));
  EXPECT_TRUE(IsExistingFile(Index()));
  // Must run before the fixture goes, because the installed factory holds a lookup that points
  // into it.
  SetIndexExporterFactory(previous);
}

}  // namespace
