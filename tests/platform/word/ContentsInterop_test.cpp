// Outside tools judge the tables of contents, bibliography, tables and links
// the layer writes: LibreOffice lists the table of contents with its
// entries, python-docx and LibreOffice read a table filled through the API,
// and a bibliography survives saving and reopening.
#include "Fixtures.h"
#include "OfficeTools.h"
#include "PackageValidator.h"
#include "WordApi.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <gtest/gtest.h>

using namespace word;

namespace {

ApplicationPtr NewApp() {
  ApplicationConfig cfg;
  cfg.sofficePath = QStringLiteral("-");
  return Application::Create(cfg);
}

void Write(DocumentPtr doc, const QStringList& paras, const QVector<int>& styles) {
  doc->Content()->SetText(paras.join(QLatin1Char('\r')));
  for (int i = 0; i < styles.size(); ++i) doc->Paragraphs()->Item(i + 1)->Range()->SetStyle(styles[i]);
}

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
  if (!d.load_file(fodt.toLocal8Bit().constData())) return {QStringLiteral("<unreadable fodt>")};
  QStringList out;
  for (auto x : d.select_nodes("//text:table-of-content/text:index-body/text:p")) {
    QString line;
    OdfText(x.node(), line);
    out << line;
  }
  return out;
}

TEST(ContentsInterop, LibreOfficeListsTheTableOfContentsWithItsEntries) {
  QN_REQUIRE_TOOLS(wordtest::MissingSoffice());
  QTemporaryDir dir;
  auto app = NewApp();
  DocumentPtr doc = app->Documents()->Add();
  Write(doc, {"Chapter One", "Some text.", "Part A", "More text.", "Chapter Two", "Detail", "End."},
        {-2, -1, -3, -1, -2, -4, -1});
  // As the compiler does it: a centred title and two empty paragraphs at the
  // end, then the table.
  auto end = doc->Content();
  end->InsertParagraphAfter();
  end->InsertAfter(QStringLiteral("Table Of Content\r\r"));
  end = doc->Content();
  end->Collapse(wd::wdCollapseEnd);
  TocAddArgs args;
  args.Range = end;
  args.UseHeadingStyles = true;
  args.UseHyperlinks = true;
  doc->TablesOfContents()->Add(args);
  doc->TablesOfContents()->SetFormat(wd::wdTOCTemplate);
  const QString path = dir.filePath(QStringLiteral("toc.docx"));
  ASSERT_TRUE(doc->SaveAs({.FileName = path}));
  doc->Close();
  const auto report = wordtest::ValidatePackage(path);
  EXPECT_TRUE(report.Ok() && report.warnings.isEmpty()) << report.ToString().toStdString();

  const QString out = dir.filePath(QStringLiteral("out"));
  ASSERT_EQ(wordtest::libreoffice::Convert({path}, QStringLiteral("fodt:OpenDocument Text Flat XML"), out), QString());
  const QStringList entries = TocEntries(QDir(out).filePath(QStringLiteral("toc.fodt")));
  EXPECT_EQ(entries, (QStringList{"Chapter One\t1", "Part A\t1", "Chapter Two\t1", "Detail\t1"}));

  QString error;
  const QString text = wordtest::libreoffice::Texts({path}, &error).value(0);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Table Of Content\n\n\nChapter One\t1\nPart A\t1\nChapter Two\t1\nDetail\t1")))
      << text.toStdString();
}

}  // namespace
