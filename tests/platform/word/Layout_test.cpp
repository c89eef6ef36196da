// Pages and lines without layout: the estimate pinned for synthetic
// documents, the statistics app.xml carries after a save, and the estimate
// held against LibreOffice's page count of the same files.
#include "BodyXml.h"
#include "OfficeTools.h"
#include "RawZip.h"
#include "WordApi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace word;

namespace {

// Sentences of ordinary words, the same for a given seed.
QString Prose(std::mt19937& rng, int words) {
  static const QStringList vocabulary = QStringLiteral(
      "the of and to in a is that for it as was with be by on not he I this are or his from at which but have an "
      "they you were their one all we can her has there been if more when will would who so no manuscript chapter "
      "evening window quietly remembered between afterwards harbour letters question nothing perhaps another")
                                            .split(QLatin1Char(' '));
  QString out;
  for (int i = 0; i < words; ++i) {
    // The engine's raw output is used without a standard distribution. The standard fixes the
    // numbers mt19937 yields but leaves the distributions' algorithms open, so this keeps the text
    // the same on every platform.
    QString w = vocabulary[int(rng() % vocabulary.size())];
    // Sentences are twelve words long: words 0, 12, 24 start with a capital, words 11, 23 and the
    // very last one end with a full stop. Forty words give three full sentences and one of four.
    if (i % 12 == 0) w[0] = w[0].toUpper();
    out += w;
    out += (i % 12 == 11 || i + 1 == words) ? QStringLiteral(". ") : QStringLiteral(" ");
  }
  return out.trimmed();
}

// The range is collapsed to the end, grows over the inserted text and takes the style, if one is
// given, before the closing paragraph mark is added. Styling comes first so that it applies to
// this text and not to the paragraph opened after it.
void AppendParagraph(const DocumentPtr& doc, const QString& text, std::optional<int> style = std::nullopt) {
  RangePtr end = doc->Content();
  end->Collapse(wd::wdCollapseEnd);
  end->InsertAfter(text);
  if (style) end->SetStyle(*style);
  end->InsertParagraphAfter();
}

// Two rows by two columns. The second cell of the first row has two paragraphs, so that row needs
// two lines, and the last cell is empty but still holds a paragraph. The columns of 4320 twips are
// 216 pt each.
constexpr const char* kTable =
    "<w:tbl xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:tblGrid><w:gridCol "
    "w:w=\"4320\"/><w:gridCol w:w=\"4320\"/></w:tblGrid>"
    "<w:tr><w:tc><w:p><w:r><w:t>one</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>two</w:t></w:r></w:p>"
    "<w:p><w:r><w:t>three</w:t></w:r></w:p></w:tc></w:tr>"
    "<w:tr><w:tc><w:p><w:r><w:t>four</w:t></w:r></w:p></w:tc><w:tc><w:p/></w:tc></w:tr></w:tbl>";

// A paragraph ending a continuous section in two columns.
constexpr const char* kColumnsSection =
    "<w:p xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:pPr><w:sectPr>"
    "<w:pgSz w:w=\"12240\" w:h=\"15840\"/><w:pgMar w:top=\"1440\" w:right=\"1800\" w:bottom=\"1440\" "
    "w:left=\"1800\" w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/><w:cols w:num=\"2\" w:space=\"720\"/>"
    "</w:sectPr></w:pPr></w:p>";

// Three documents: one page of prose, a dozen pages of prose, and a mix of
// headings, breaks, a table, a two-column section and a landscape one.
struct Samples {
  ApplicationPtr app;
  QList<DocumentPtr> docs;
  Samples() {
    // One generator with a fixed seed feeds all the documents in turn. Adding, removing or
    // resizing a Prose call changes all text after it, in later documents too, and with it the
    // pinned figures.
    std::mt19937 rng(7);
    // This call also fills app, which the other two documents are created from.
    DocumentPtr one = wordtest::NewDocument(app);
    AppendParagraph(one, QStringLiteral("A short piece"), -2);
    for (int i = 0; i < 4; ++i) AppendParagraph(one, Prose(rng, 60));
    docs << one;

    DocumentPtr twenty = app->Documents()->Add();
    for (int ch = 1; ch <= 6; ++ch) {
      AppendParagraph(twenty, QStringLiteral("Chapter %1").arg(ch), -2);
      // Paragraph lengths vary from 40 to 159 words, so the estimate has to cope with many
      // different last lines.
      for (int i = 0; i < 14; ++i) AppendParagraph(twenty, Prose(rng, 40 + int(rng() % 120)));
      for (int i = 0; i < 6; ++i) AppendParagraph(twenty, Prose(rng, 3));  // dialogue lines
    }
    docs << twenty;

    DocumentPtr mixed = app->Documents()->Add();
    for (int ch = 1; ch <= 4; ++ch) {
      AppendParagraph(mixed, QStringLiteral("Part %1").arg(ch), -2);
      AppendParagraph(mixed, QStringLiteral("Section heading"), -3);
      for (int i = 0; i < 5; ++i) AppendParagraph(mixed, Prose(rng, 90));
      // \x0b is a manual line break: this is one paragraph that takes three lines.
      AppendParagraph(mixed, QStringLiteral("line one\x0bline two\x0bline three"));
      wordtest::InsertBodyXml(mixed, kTable);
      RangePtr end = mixed->Content();
      end->Collapse(wd::wdCollapseEnd);
      end->InsertBreak(wd::wdPageBreak);
      // The range is collapsed again so that the new paragraph comes behind the page break and not
      // in front of it.
      end->Collapse(wd::wdCollapseEnd);
      end->InsertParagraphAfter();
    }
    // A section's properties stand at its end, so the two columns apply to what comes before this
    // paragraph, not to the prose added next. The text is 12240 - 2 * 1800 = 8640 twips wide; less
    // the gap of 720, each column gets 3960 twips, or 198 pt.
    wordtest::InsertBodyXml(mixed, kColumnsSection);
    for (int i = 0; i < 8; ++i) AppendParagraph(mixed, Prose(rng, 80));
    docs << mixed;
  }
};

TEST(Layout, EstimatesArePinned) {
  Samples s;
  struct Expect {
    // These figures hold for the samples exactly as built above. After an intended change to the
    // estimate, CalibratedAgainstLibreOffice shows whether new figures are still close to a real
    // layout.
    int pages, lines;
  } expected[] = {{1, 18}, {13, 582}, {6, 325}};
  for (int i = 0; i < s.docs.size(); ++i) {
    SCOPED_TRACE(i);
    DocumentPtr d = s.docs[i];
    // The flag is set first so that the last check can show that computing statistics, by either
    // route, does not mark the document as changed.
    d->SetSaved(true);
    EXPECT_EQ(d->ComputeStatistics(wd::wdStatisticPages), expected[i].pages);
    EXPECT_EQ(d->ComputeStatistics(wd::wdStatisticLines), expected[i].lines);
    EXPECT_EQ(d->BuiltInDocumentProperties(wd::wdPropertyPages)->Value().toInt(), expected[i].pages);
    EXPECT_EQ(d->BuiltInDocumentProperties(wd::wdPropertyLines)->Value().toInt(), expected[i].lines);
    EXPECT_TRUE(d->Saved());
  }
}

// What LibreOffice makes of the same files: its PDF page count. Our estimate
// must stay within max(1, 15 %) of it.
int PdfPageCount(const QString& pdf) {
  QFile f(pdf);
  // The caller requires a count above zero, so -1 fails the test there.
  if (!f.open(QIODevice::ReadOnly)) return -1;
  // The lookahead keeps out /Type /Pages, the nodes of the page tree, which would otherwise be
  // counted as pages.
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
  // Latin-1 maps each byte to one character, so the binary parts of the PDF pass through without
  // decoding errors.
  const QString bytes = QString::fromLatin1(f.readAll());
  int n = 0;
  for (auto it = page.globalMatch(bytes); it.hasNext(); it.next()) ++n;
  return n;
}

TEST(Layout, CalibratedAgainstLibreOffice) {
  QN_REQUIRE_TOOLS(wordtest::MissingSoffice());
  Samples s;
  QTemporaryDir dir;
  QStringList files;
  for (int i = 0; i < s.docs.size(); ++i) {
    files << dir.filePath(QStringLiteral("sample%1.docx").arg(i));
    ASSERT_TRUE(s.docs[i]->SaveAs({.FileName = files.last()}));
  }
  QDir().mkpath(dir.filePath(QStringLiteral("pdf")));
  const QString error = wordtest::libreoffice::Convert(files, QStringLiteral("pdf:writer_pdf_Export"),
                                                       dir.filePath(QStringLiteral("pdf")));
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  for (int i = 0; i < s.docs.size(); ++i) {
    SCOPED_TRACE(i);
    const int theirs = PdfPageCount(dir.filePath(QStringLiteral("pdf/sample%1.pdf").arg(i)));
    const int ours = s.docs[i]->ComputeStatistics(wd::wdStatisticPages);
    ASSERT_GT(theirs, 0);
    // The one-page allowance rules up to six pages, where 15 % is less than a page. At 13 pages
    // the limit is 1.95, so a difference of one passes and two fails; at 20 pages three still
    // pass.
    EXPECT_LE(std::abs(ours - theirs), std::max(1.0, 0.15 * theirs)) << "LibreOffice " << theirs << ", ours " << ours;
  }
}

// app.xml carries our statistics after every save, whatever it held before.
TEST(Layout, SavedStatisticsInAppXml) {
  ApplicationPtr app;
  DocumentPtr doc = wordtest::NewDocument(app);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("stats.docx"));
  // Reads the file anew on each call, so it shows the latest save. A missing entry gives an empty
  // string, and the value checks then fail.
  auto appXml = [&] {
    for (const auto& e : wordtest::ReadStored(path))
      if (e.name == QLatin1String("docProps/app.xml")) return QString::fromUtf8(e.data);
    return QString();
  };
  auto value = [&](const QString& xml, const char* name) {
    const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(QLatin1String(name)));
    return re.match(xml).captured(1);
  };
  // The paragraphs have 14 and 9 characters, 23 with spaces; taking off the three spaces leaves
  // 20. Paragraph marks are not counted.
  doc->Content()->SetText(QStringLiteral("One two three.\rFour five"));
  ASSERT_TRUE(doc->SaveAs({.FileName = path}));
  QString xml = appXml();
  EXPECT_EQ(value(xml, "Words"), QStringLiteral("5"));
  EXPECT_EQ(value(xml, "Characters"), QStringLiteral("20"));
  EXPECT_EQ(value(xml, "CharactersWithSpaces"), QStringLiteral("23"));
  EXPECT_EQ(value(xml, "Paragraphs"), QStringLiteral("2"));
  EXPECT_EQ(value(xml, "Lines"), QString::number(doc->ComputeStatistics(wd::wdStatisticLines)));
  EXPECT_EQ(value(xml, "Pages"), QStringLiteral("1"));
  EXPECT_EQ(value(xml, "Application"), QStringLiteral("Quillnest"));
  doc->Content()->InsertAfter(QStringLiteral(" six"));
  // Saves to the same path again: the word count must go from 5 to 6 and not stay as first
  // written.
  ASSERT_TRUE(doc->Save());
  xml = appXml();
  EXPECT_EQ(value(xml, "Words"), QStringLiteral("6"));
  EXPECT_EQ(doc->BuiltInDocumentProperties(wd::wdPropertyBytes)->Value().toLongLong(), QFileInfo(path).size());
}

}  // namespace
