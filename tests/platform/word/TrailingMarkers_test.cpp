// A body may end with zero-width markers after its last paragraph (pandoc
// closes its bookmarks there). They stay where they are and add no
// paragraph: Paragraphs.Count agrees with python-docx, an edit writes no
// blank line, and InsertFile carries the file's own paragraphs, no fewer
// and no more. (A body ending in a table still gets the empty paragraph
// Word adds, after the markers.)
#include "OfficeTools.h"
#include "QnTestSupport.h"
#include "SmallDocx.h"
#include "WordApi.h"
#include "XmlWalk.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace word;

namespace {

ApplicationPtr NoConverter() { return Application::Create({.sofficePath = QStringLiteral("-")}); }

QString Para(const QString& text) {
  return text.isEmpty() ? QStringLiteral("<w:p/>") : QStringLiteral("<w:p><w:r><w:t>%1</w:t></w:r></w:p>").arg(text);
}

// The paragraphs of a saved body, in document order, as text (a table
// counts its cells' paragraphs).
QStringList SavedParagraphs(const QString& path) {
  pugi::xml_document dom;
  const QByteArray xml = wordtest::PartXml(path, QStringLiteral("word/document.xml"));
  if (!dom.load_buffer(xml.constData(), size_t(xml.size()))) return {QStringLiteral("(not XML)")};
  QStringList out;
  word::ooxml::ForEachElement(dom.document_element(), [&](pugi::xml_node p) {
    if (std::strcmp(p.name(), "w:p") != 0) return;
    QString text;
    word::ooxml::ForEachElement(p, [&](pugi::xml_node t) {
      if (std::strcmp(t.name(), "w:t") == 0) text += QString::fromUtf8(t.text().get());
    });
    out << text;
  });
  return out;
}

struct Ending {
  const char* name;
  QString body;
  QStringList paragraphs;  // what the document's paragraphs read
};

const QString kStart = QStringLiteral("<w:bookmarkStart w:id=\"20\" w:name=\"heading\"/>");
const QString kEnd = QStringLiteral("<w:bookmarkEnd w:id=\"20\"/>");

std::vector<Ending> Endings() {
  return {
      {"a bookmark end", kStart + Para("Heading") + Para("Some text.") + kEnd + "<w:sectPr/>",
       {"Heading", "Some text."}},
      {"several markers", kStart + Para("One") + kEnd +
                              "<w:permStart w:id=\"2\" w:edGrp=\"everyone\"/><w:permEnd w:id=\"2\"/>"
                              "<w:proofErr w:type=\"spellStart\"/><w:proofErr w:type=\"spellEnd\"/>",
       {"One"}},
      {"markers, then a real empty paragraph", Para("One") + kEnd + Para("") + "<w:sectPr/>", {"One", ""}},
  };
}

TEST(TrailingMarkers, AddNoParagraphWhenReadEditedSavedOrInserted) {
  QTemporaryDir dir;
  auto app = NoConverter();
  for (const Ending& c : Endings()) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QStringLiteral("in.docx"));
    wordtest::WriteSmallDocx(path, c.body);
    DocumentPtr doc = app->Documents()->Open({.FileName = path});
    EXPECT_EQ(doc->Paragraphs()->Count(), c.paragraphs.size());
    EXPECT_EQ(doc->ComputeStatistics(wd::wdStatisticParagraphs), c.paragraphs.size() - c.paragraphs.count(QString()));

    const QString unchanged = dir.filePath(QStringLiteral("unchanged.docx"));
    doc->SaveAs({.FileName = unchanged});
    EXPECT_EQ(SavedParagraphs(unchanged), c.paragraphs);

    doc->Content()->InsertParagraphAfter();
    doc->Content()->InsertAfter(QStringLiteral("Appended"));
    EXPECT_EQ(doc->Paragraphs()->Count(), c.paragraphs.size() + 1);
    const QString edited = dir.filePath(QStringLiteral("edited.docx"));
    doc->SaveAs({.FileName = edited});
    EXPECT_EQ(SavedParagraphs(edited), c.paragraphs + QStringList{QStringLiteral("Appended")});
    const QString xml = QString::fromUtf8(wordtest::PartXml(edited, QStringLiteral("word/document.xml")));
    if (c.body.contains(kEnd)) {
      EXPECT_TRUE(xml.contains(QStringLiteral("<w:bookmarkEnd"))) << "the marker was lost";
    }
    doc->Close(wd::wdDoNotSaveChanges);

    // InsertFile into an empty document leaves exactly the file's paragraphs.
    DocumentPtr target = app->Documents()->Add();
    target->Content()->InsertFile({.FileName = path});
    EXPECT_EQ(target->Paragraphs()->Count(), c.paragraphs.size());
    DocumentPtr file = app->Documents()->Open({.FileName = path, .ReadOnly = true});
    EXPECT_EQ(target->Content()->Text(), file->Content()->Text());
    file->Close(wd::wdDoNotSaveChanges);
    target->Close(wd::wdDoNotSaveChanges);
  }
}

// pandoc's own file: the count python-docx reads; an appended paragraph
// shows in LibreOffice right after the last one, without a blank line.
TEST(TrailingMarkers, PandocFileAgreesWithPythonDocxAndLibreOffice) {
  QN_REQUIRE_TOOLS(wordtest::MissingPandoc() + wordtest::MissingPythonDocx() + wordtest::MissingSoffice());
  QTemporaryDir dir;
  const QString md = qntest::WriteFile(dir.filePath(QStringLiteral("single.md")), "# Heading\n\nSome text.\n");
  const QString source = dir.filePath(QStringLiteral("single.docx"));
  const wordtest::ProcessResult r =
      wordtest::RunProcess(QStringLiteral("pandoc"), {md, QStringLiteral("-o"), source}, 120000);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  ASSERT_TRUE(wordtest::PartXml(source, QStringLiteral("word/document.xml")).contains("<w:bookmarkEnd"))
      << "pandoc no longer ends the body with a bookmark end; the test needs another writer";

  QString error;
  const QJsonObject view = wordtest::pythondocx::View(source, &error);
  ASSERT_FALSE(view.isEmpty()) << error.toStdString();
  auto app = NoConverter();
  DocumentPtr doc = app->Documents()->Open({.FileName = source});
  EXPECT_EQ(doc->Paragraphs()->Count(), view.value(QStringLiteral("paragraphs")).toArray().size());

  doc->Content()->InsertParagraphAfter();
  doc->Content()->InsertAfter(QStringLiteral("Appended"));
  const QString edited = dir.filePath(QStringLiteral("edited.docx"));
  doc->SaveAs({.FileName = edited});
  doc->Close();
  const QStringList texts = wordtest::libreoffice::Texts({edited}, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_EQ(texts.value(0).trimmed().split(QLatin1Char('\n')),
            (QStringList{QStringLiteral("Heading"), QStringLiteral("Some text."), QStringLiteral("Appended")}));
  const QJsonObject after = wordtest::pythondocx::View(edited, &error);
  EXPECT_EQ(after.value(QStringLiteral("paragraphs")).toArray().size(), 3) << error.toStdString();
}

}  // namespace
