// Outside tools judge the tables of contents, bibliography, tables and links
// the layer writes: LibreOffice lists the table of contents with its
// entries, python-docx and LibreOffice read a table filled through the API,
// with its red cell, and a bibliography survives saving and reopening.
#include "DocFixture.h"
#include "Fixtures.h"
#include "OfficeTools.h"
#include "PackageValidator.h"
#include "RawZip.h"
#include "WordApi.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <gtest/gtest.h>

using namespace word;

namespace {

// Joining with "\r" gives one paragraph per text, the last one ended by the document's own mark.
// Styles count from 0 and paragraphs from 1, hence i + 1. There must not be more styles than
// paragraphs; with fewer, the later paragraphs keep the style they have.
void Write(DocumentPtr doc, const QStringList& paras, const QVector<int>& styles) {
  doc->Content()->SetText(paras.join(QLatin1Char('\r')));
  for (int i = 0; i < styles.size(); ++i) doc->Paragraphs()->Item(i + 1)->Range()->SetStyle(styles[i]);
}

// Appends to out without clearing it, so the caller passes an empty string. A tab is an element
// without text in ODF and has to be turned into a character here. Other elements add only the text
// inside them, so text:s, which stands for repeated blanks, adds nothing.
void OdfText(const pugi::xml_node& n, QString& out) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata) out += QString::fromUtf8(c.value());
    else if (qstrcmp(c.name(), "text:tab") == 0) out += QLatin1Char('\t');
    else OdfText(c, out);
  }
}

// The paragraphs of LibreOffice's table-of-contents index body in a flat ODF file.
QStringList TocEntries(const QString& fodt) {
  pugi::xml_document d;
  // The made-up entry makes the caller's list comparison fail with a clear cause; an empty list
  // would look like an empty table of contents.
  if (!d.load_file(fodt.toLocal8Bit().constData())) return {QStringLiteral("<unreadable fodt>")};
  QStringList out;
  // Only paragraphs directly under the index body are taken. A title sits deeper, inside
  // text:index-title, and is not counted as an entry.
  for (auto x : d.select_nodes("//text:table-of-content/text:index-body/text:p")) {
    QString line;
    OdfText(x.node(), line);
    out << line;
  }
  return out;
}

TEST(ContentsInterop, LibreOfficeListsTheTableOfContentsWithItsEntries) {
  QString reason;
  const QString pandoc = wordtest::fixtures::Pandoc(&reason);
  // Both texts are empty when the tools are there, so joining them reports whatever is missing in
  // one go.
  QN_REQUIRE_TOOLS(reason + wordtest::MissingSoffice());
  QTemporaryDir dir;
  auto app = wordtest::NewApplication();
  DocumentPtr doc = app->Documents()->Add();
  // The style numbers are Word's built-in ones: -1 is body text and -2, -3 and -4 are heading
  // levels 1 to 3. The entries expected below are therefore "Chapter One", "Part A", "Chapter Two"
  // and "Detail", and none of the body paragraphs.
  Write(doc, {"Chapter One", "Some text.", "Part A", "More text.", "Chapter Two", "Detail", "End."},
        {-2, -1, -3, -1, -2, -4, -1});
  // As the compiler does it: a centred title and two empty paragraphs at the
  // end, then the table.
  auto end = doc->Content();
  end->InsertParagraphAfter();
  end->InsertAfter(QStringLiteral("Table Of Content\r\r"));
  // Taken again after the insertions so that it covers the new text too. Collapsed to its end, it
  // is the empty range where the table goes.
  end = doc->Content();
  end->Collapse(wd::wdCollapseEnd);
  TocAddArgs args;
  args.Range = end;
  args.UseHeadingStyles = true;
  args.UseHyperlinks = true;
  doc->TablesOfContents()->Add(args);
  doc->TablesOfContents()->SetFormat(wd::wdTOCTemplate);
  const QString built = dir.filePath(QStringLiteral("toc.docx"));
  ASSERT_TRUE(doc->SaveAs({.FileName = built}));
  doc->Close();

  // A document from another writer, with the table at its start.
  DocumentPtr other = app->Documents()->Open({.FileName = pandoc, .ReadOnly = true});
  // An empty range at the very start puts the table before all text. The heading and hyperlink
  // settings are still those of the first table; only the range changes.
  args.Range = other->Range(0, 0);
  other->TablesOfContents()->Add(args);
  const QString fromPandoc = dir.filePath(QStringLiteral("pandoc-toc.docx"));
  ASSERT_TRUE(other->SaveAs({.FileName = fromPandoc}));
  other->Close();
  QStringList headings;
  // The expected headings come from the Markdown source pandoc was given. Everything after the
  // first blank is kept, so "## Part one" gives "Part one" whatever the number of "#" signs.
  for (const QString& line : wordtest::fixtures::Markdown().split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1Char('#'))) headings << line.section(QLatin1Char(' '), 1);

  const auto report = wordtest::ValidatePackage(built);
  EXPECT_TRUE(report.Ok() && report.warnings.isEmpty()) << report.ToString().toStdString();
  // The document built here must bring no warnings at all, but pandoc's file may have some of its
  // own. So the source is checked as well, and only warnings that the save added count.
  const auto before = wordtest::ValidatePackage(pandoc), after = wordtest::ValidatePackage(fromPandoc);
  EXPECT_TRUE(after.Ok()) << after.ToString().toStdString();
  EXPECT_EQ(wordtest::NewWarnings(before, after), QStringList());
  const QString out = dir.filePath(QStringLiteral("out"));
  // Both files go through in one call, since starting LibreOffice is slow. An empty string means
  // that the conversion worked.
  ASSERT_EQ(wordtest::libreoffice::Convert({built, fromPandoc}, QStringLiteral("fodt:OpenDocument Text Flat XML"), out),
            QString());
  EXPECT_EQ(TocEntries(QDir(out).filePath(QStringLiteral("toc.fodt"))),
            (QStringList{"Chapter One\t1", "Part A\t1", "Chapter Two\t1", "Detail\t1"}));
  QStringList pandocEntries = TocEntries(QDir(out).filePath(QStringLiteral("pandoc-toc.fodt")));
  // Page numbers depend on how LibreOffice lays out the longer document, so they are cut off:
  // "Intro\t3" becomes "Intro". The short document above fits on page 1, so its numbers can be
  // compared.
  for (QString& e : pandocEntries) e = e.section(QLatin1Char('\t'), 0, 0);
  EXPECT_EQ(pandocEntries, headings);

  QString error;
  // value(0) gives an empty string if no text came back, so the check of error on the next line is
  // reached and can say why.
  const QString text = wordtest::libreoffice::Texts({built}, &error).value(0);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  // The three line ends are the one closing the title and those of the two empty paragraphs after
  // it. The entries must follow straight on, without taking over either empty paragraph.
  EXPECT_TRUE(text.contains(QStringLiteral("Table Of Content\n\n\nChapter One\t1\nPart A\t1\nChapter Two\t1\nDetail\t1")))
      << text.toStdString();
}

// The colour LibreOffice shows a cell's text in: from the style of its first
// span, else of its paragraph ("" when neither sets one).
QString CellColour(const pugi::xml_document& fodt, const pugi::xml_node& cell) {
  // Looks up only what the named style sets itself; a colour inherited from a parent style is not
  // followed and comes back as "". An empty name is answered before the query is built, so a
  // paragraph or span without a style needs no search.
  auto colourOf = [&](const char* style) -> QString {
    if (!*style) return {};
    const std::string query = std::string("//style:style[@style:name='") + style + "']/style:text-properties";
    return QString::fromUtf8(fodt.select_node(query.c_str()).node().attribute("fo:color").value());
  };
  const pugi::xml_node p = cell.select_node(".//text:p").node();
  // A span whose style sets no colour does not end the search: the paragraph's style below is
  // asked next. Without any paragraph the pugixml nodes are null and give empty attributes, so the
  // result is "".
  if (const pugi::xml_node span = p.select_node(".//text:span").node(); span) {
    if (QString c = colourOf(span.attribute("text:style-name").value()); !c.isEmpty()) return c;
  }
  return colourOf(p.attribute("text:style-name").value());
}

// A report template as a word processor would make it: a 3-row table for
// project facts and a table with a header row and one row to fill.
const char* const kTemplateScript = R"PY(
import sys
import docx
d = docx.Document()
d.add_paragraph('Project Outline Report')
t = d.add_table(rows=3, cols=2)
for i, label in enumerate(['File', 'Notes', 'Date']):
    t.cell(i, 0).text = label
d.add_paragraph('')
t = d.add_table(rows=2, cols=3)
t.style = 'Table Grid'
for i, label in enumerate(['Title', 'Words', 'Target']):
    t.cell(0, i).text = label
d.save(sys.argv[1])
)PY";

// Prints tables as a list of rows, and each row as a list of cell texts, which is the nesting that
// Rows() builds for the comparison. Paragraphs in a cell are joined with a line end.
const char* const kTablesScript = R"PY(
import json, sys
import docx
from docx.oxml.ns import qn
# python-docx's own text leaves out runs inside links; read every w:t.
def text(cell):
    return '\n'.join(''.join(t.text or '' for t in p._p.iter(qn('w:t'))) for p in cell.paragraphs)
d = docx.Document(sys.argv[1])
print(json.dumps([[[text(c) for c in r.cells] for r in t.rows] for t in d.tables]))
)PY";

// The error is written only when Python fails, so the caller must pass in an empty string. Output
// that is not JSON gives an empty array, which the caller's check of the table count then catches.
QJsonArray PythonTables(const QString& docx, QString* error) {
  const auto r = wordtest::RunProcess(wordtest::Python3(),
                                      {QStringLiteral("-c"), QLatin1String(kTablesScript), docx}, 60000);
  if (r.exitCode != 0) *error = QString::fromUtf8(r.err);
  return QJsonDocument::fromJson(r.out).array();
}

// Rows as JSON text, so a mismatch prints readably.
QString Rows(std::initializer_list<QStringList> rows) {
  // Both sides are written as compact JSON, here and in Json(), so equal rows give equal strings
  // with no difference in spacing.
  QJsonArray out;
  for (const QStringList& r : rows) out.append(QJsonArray::fromStringList(r));
  return QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact));
}

// A value that is not an array becomes "[]", so a wrong shape shows up as a mismatch.
QString Json(const QJsonValue& v) { return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)); }

TEST(ContentsInterop, AReportTableFilledThroughTheApiReadsInPythonDocxAndLibreOffice) {
  QN_REQUIRE_TOOLS(wordtest::MissingSoffice() + wordtest::MissingPythonDocx());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("report.docx"));
  const auto made = wordtest::RunProcess(wordtest::Python3(),
                                         {QStringLiteral("-c"), QLatin1String(kTemplateScript), path}, 60000);
  ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();

  auto app = wordtest::NewApplication();
  DocumentPtr doc = app->Documents()->Open({.FileName = path, .Visible = false});
  ASSERT_EQ(doc->Tables()->Count(), 2);
  // Tables, rows and cells count from 1. The second cell of row 3 is left alone on purpose of the
  // comparison below, which expects "Date" with an empty text.
  auto facts = doc->Tables()->Item(1);
  facts->Cell(1, 2)->Range()->SetText(QStringLiteral("/projects/novel.qnp"));
  facts->Cell(2, 2)->Range()->SetText(QStringLiteral("Notes: short"));
  auto rows = doc->Tables()->Item(2);
  const QStringList titles{"1 Opening.docx", "2 Middle", "3 Ending.docx"};
  for (int i = 0; i < titles.size(); ++i) {
    // The template has one empty row under its header, so the first title uses row 2 and each
    // later one adds a row first. Three titles fill rows 2, 3 and 4.
    if (i > 0) rows->Rows()->Add();
    const int r = i + 2;
    auto title = rows->Cell(r, 1)->Range();
    title->SetText(titles[i]);
    // Only the titles that name a file get a link, so two of the three rows have one. The link
    // shows the same text as the cell, which keeps the cell's text as python-docx should find it.
    if (titles[i].endsWith(QLatin1String(".docx")))
      doc->Hyperlinks()->Add(rows->Cell(r, 1)->Range(), QStringLiteral("Drafts\\") + titles[i], std::nullopt,
                             std::nullopt, titles[i]);
    // Gives 100, 200 and 300 against the target of 250: two counts below it and one above, so both
    // colours occur.
    rows->Cell(r, 2)->Range()->SetText(QString::number(100 * (i + 1)));
    rows->Cell(r, 3)->Range()->SetText(QStringLiteral("250"));
    // A count below its target shows red (255), else black (0).
    rows->Cell(r, 2)->Range()->Font()->SetColor(100 * (i + 1) < 250 ? 255 : 0);
  }
  // Closing is what writes the file here; there is no separate save, and the outside tools below
  // read the same path.
  ASSERT_TRUE(doc->Close(wd::wdSaveChanges));
  const auto report = wordtest::ValidatePackage(path);
  EXPECT_TRUE(report.Ok()) << report.ToString().toStdString();

  QString error;
  const QJsonArray tables = PythonTables(path, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  ASSERT_EQ(tables.size(), 2);
  EXPECT_EQ(Json(tables[0]), Rows({{"File", "/projects/novel.qnp"}, {"Notes", "Notes: short"}, {"Date", ""}}));
  EXPECT_EQ(Json(tables[1]), Rows({{"Title", "Words", "Target"},
                                       {"1 Opening.docx", "100", "250"},
                                       {"2 Middle", "200", "250"},
                                       {"3 Ending.docx", "300", "250"}}));

  const QString out = dir.filePath(QStringLiteral("out"));
  ASSERT_EQ(wordtest::libreoffice::Convert({path}, QStringLiteral("fodt:OpenDocument Text Flat XML"), out), QString());
  pugi::xml_document fodt;
  ASSERT_TRUE(fodt.load_file(QDir(out).filePath(QStringLiteral("report.fodt")).toLocal8Bit().constData()));
  QStringList cells, links;
  // The cells come row by row, so the four rows of three make one flat list of twelve. The index 2
  // picks the second table, the one with the titles.
  for (auto x : fodt.select_nodes("//table:table[2]//table:table-cell")) {
    QString text;
    OdfText(x.node(), text);
    cells << text;
  }
  for (auto x : fodt.select_nodes("//table:table[2]//text:a")) links << QString::fromUtf8(x.node().attribute("xlink:href").value());
  EXPECT_EQ(cells, (QStringList{"Title", "Words", "Target", "1 Opening.docx", "100", "250", "2 Middle", "200", "250",
                                "3 Ending.docx", "300", "250"}));
  QStringList colours;
  // Row numbers count from 1 with the header as row 1, while the node set counts from 0, so row 2
  // is index 1. Cell index 1 is the "Words" column.
  for (int row = 2; row <= 4; ++row)
    colours << CellColour(fodt, fodt.select_nodes("//table:table[2]//table:table-row")[size_t(row - 1)]
                                    .node()
                                    .select_nodes("table:table-cell")[1]
                                    .node());
  // Word keeps red in the lowest byte of a colour, so the 255 set above must come out as #ff0000
  // and not as blue.
  EXPECT_EQ(colours, (QStringList{"#ff0000", "#ff0000", "#000000"}));
  // ODF makes relative links relative to the package itself, hence "../".
  EXPECT_EQ(links, (QStringList{"../Drafts/1%20Opening.docx", "../Drafts/3%20Ending.docx"}));
}

TEST(ContentsInterop, BibliographyOfAPythonDocxDocumentRoundTrips) {
  QString reason;
  const QString source = wordtest::fixtures::PythonDocx(&reason);
  QN_REQUIRE_TOOLS(reason + wordtest::MissingPythonDocx());
  QTemporaryDir dir;
  auto app = wordtest::NewApplication();
  DocumentPtr doc = app->Documents()->Open({.FileName = source, .ReadOnly = true});
  auto sources = doc->Bibliography()->Sources();
  EXPECT_EQ(sources->Count(), 0);  // its template carries an empty list
  // Compared character for character after reopening, so the saved source has to keep its
  // namespace declaration, its prefix and the order of its elements.
  const QString xml = QStringLiteral(
      "<b:Source xmlns:b=\"http://schemas.openxmlformats.org/officeDocument/2006/bibliography\"><b:Tag>Ano20</b:Tag>"
      "<b:SourceType>Book</b:SourceType><b:Title>Notes</b:Title><b:Year>2020</b:Year></b:Source>");
  sources->Add(xml);
  const QString path = dir.filePath(QStringLiteral("bib.docx"));
  ASSERT_TRUE(doc->SaveAs({.FileName = path}));
  doc->Close();
  const auto before = wordtest::ValidatePackage(source), after = wordtest::ValidatePackage(path);
  EXPECT_TRUE(after.Ok()) << after.ToString().toStdString();
  EXPECT_EQ(wordtest::NewWarnings(before, after), QStringList());
  // The list the template had is used: no second customXml item.
  int items = 0;
  // The prefix matches both the item and its properties part, so each list counts as two entries.
  // A second list would raise the count to 4. The parts under customXml/_rels do not match.
  for (const auto& e : wordtest::ReadEntries(path)) items += e.name.startsWith(QLatin1String("customXml/item")) ? 1 : 0;
  EXPECT_EQ(items, 2);  // item1.xml and itemProps1.xml

  DocumentPtr again = app->Documents()->Open({.FileName = path});
  ASSERT_EQ(again->Bibliography()->Sources()->Count(), 1);
  EXPECT_EQ(again->Bibliography()->Sources()->Item(1)->XML(), xml);
  QString error;
  // The document must still open in python-docx after the change to its customXml part; the error
  // text is only there to explain a failure.
  EXPECT_FALSE(wordtest::pythondocx::View(path, &error).isEmpty()) << error.toStdString();
}

}  // namespace
