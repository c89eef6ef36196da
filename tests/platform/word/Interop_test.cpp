// Outside tools judge what the layer writes: LibreOffice opens and converts
// it, python-docx reads it. Kept to a few tests, each converting many files
// in one LibreOffice start.
#include "DocFixture.h"
#include "Fixtures.h"
#include "OfficeTools.h"
#include "PackageValidator.h"
#include "WordApi.h"

#include <QFile>
#include <QJsonArray>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace word;

namespace {

// Checks a new blank file in three ways: the package validator must find neither errors nor
// warnings, LibreOffice must convert it to empty text, and python-docx must see the built-in
// styles, one section and one paragraph.
TEST(Interop, BlankDocumentOpensInLibreOfficeAndPythonDocx) {
  QN_REQUIRE_TOOLS(wordtest::MissingSoffice() + wordtest::MissingPythonDocx());
  const QString blank = wordtest::fixtures::Blank();
  const auto report = wordtest::ValidatePackage(blank);
  EXPECT_TRUE(report.Ok() && report.warnings.isEmpty()) << report.ToString().toStdString();

  QString error;
  const QStringList texts = wordtest::libreoffice::Texts({blank}, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_EQ(texts.value(0).trimmed(), QString());

  const QJsonObject view = wordtest::pythondocx::View(blank, &error);
  ASSERT_FALSE(view.isEmpty()) << error.toStdString();
  // Names are compared in lower case, so a reader's "Heading 1" and "heading 1" count as the same
  // style.
  QSet<QString> styles;
  for (const auto& s : view.value(QStringLiteral("styles")).toArray()) styles.insert(s.toString().toLower());
  QStringList expected{QStringLiteral("normal"), QStringLiteral("title"), QStringLiteral("footnote text"),
                       QStringLiteral("footnote reference")};
  // Nine heading and nine toc levels join the four names above, 22 styles in all.
  for (int n = 1; n <= 9; ++n) expected << QStringLiteral("heading %1").arg(n) << QStringLiteral("toc %1").arg(n);
  for (const QString& name : expected) EXPECT_TRUE(styles.contains(name)) << name.toStdString();
  EXPECT_EQ(view.value(QStringLiteral("sections")).toInt(), 1);
  EXPECT_EQ(view.value(QStringLiteral("paragraphs")).toArray().size(), 1);
}

// Open and save unchanged: LibreOffice and python-docx see the same document.
TEST(Interop, SavedCopiesReadTheSameAsTheirSources) {
  QString missing;
  QStringList sources;
  // Each maker returns a path, or an empty one with the reason. The reasons are collected first,
  // so the requirement check below reports them together with the missing tools.
  for (auto make : {wordtest::fixtures::Pandoc, wordtest::fixtures::LibreOffice, wordtest::fixtures::PythonDocx}) {
    QString reason;
    const QString path = make(&reason);
    if (path.isEmpty()) missing += reason + QStringLiteral("; ");
    else sources << path;
  }
  QN_REQUIRE_TOOLS(missing + wordtest::MissingSoffice() + wordtest::MissingPythonDocx());
  sources << wordtest::fixtures::Blank();

  QTemporaryDir dir;
  auto app = wordtest::NewApplication();
  QStringList copies;
  for (int i = 0; i < sources.size(); ++i) {
    // The source is opened read-only and saved under another name, so it stays as it was for the
    // comparison.
    DocumentPtr doc = app->Documents()->Open({.FileName = sources[i], .ReadOnly = true});
    const QString out = dir.filePath(QStringLiteral("copy%1.docx").arg(i));
    ASSERT_TRUE(doc->SaveAs({.FileName = out}));
    doc->Close();
    copies << out;
  }
  QString error;
  // Sources and copies go through a single conversion. The texts come back in the same order, so
  // the copy of source i is at i + sources.size(): with four sources, source 1 is compared with
  // text 5.
  const QStringList texts = wordtest::libreoffice::Texts(sources + copies, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  for (int i = 0; i < sources.size(); ++i) {
    EXPECT_EQ(texts[i + sources.size()], texts[i]) << sources[i].toStdString();
    // Index 0 is the Pandoc document, the first maker in the list. Looking for a known heading
    // proves that real text is compared and not two empty strings.
    if (i == 0) {
      EXPECT_TRUE(texts[i].contains(QStringLiteral("Chapter Two"))) << texts[i].toStdString();
    }
    const QJsonObject a = wordtest::pythondocx::View(sources[i], &error);
    const QJsonObject b = wordtest::pythondocx::View(copies[i], &error);
    // Two failed reads would give two empty objects, which are equal, so the source's view must
    // hold something for the comparison to mean anything.
    EXPECT_FALSE(a.isEmpty()) << error.toStdString();
    EXPECT_EQ(a, b) << sources[i].toStdString();
  }
}

}  // namespace
