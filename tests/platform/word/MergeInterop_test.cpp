// The merge judged by outside tools, for files written by pandoc,
// LibreOffice, python-docx and the layer itself: the working-document cycle
// (a file loaded into an emptied document and stored back) keeps what
// LibreOffice and python-docx see; compiling several files gives their
// concatenation; nothing invalid is written.
#include "DocFixture.h"
#include "Fixtures.h"
#include "MergeSources.h"
#include "OfficeTools.h"
#include "PackageValidator.h"
#include "WordApi.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace word;

namespace {

// Holds the files a test runs over and a text naming the fixtures that could not be written. Each
// test joins that text with those of the tools it needs, so a single check covers both.
struct Inputs {
  QStringList paths;
  QString missing;
};

// The fixture files come first and rich.docx last. The tests rely on this order staying fixed,
// since they pair an output with its input by index. rich.docx is written into dir, so the paths
// are usable only while the caller's temporary directory lives.
Inputs AllInputs(const QString& dir) {
  Inputs in;
  in.paths = wordtest::fixtures::Written(&in.missing);
  const QString rich = dir + QStringLiteral("/rich.docx");
  wordtest::sources::WriteRich(rich);
  in.paths << rich;
  return in;
}

// python-docx's view without the style list (the target keeps its own styles).
QJsonObject Body(const QString& path) {
  // The function returns a value, so it can use only a non-fatal check. When python-docx cannot
  // read the file, the error is recorded here and the caller goes on comparing an empty object.
  QString error;
  QJsonObject v = wordtest::pythondocx::View(path, &error);
  EXPECT_FALSE(v.isEmpty()) << error.toStdString();
  v.remove(QStringLiteral("styles"));
  return v;
}

TEST(MergeInterop, WorkingDocumentCycleKeepsWhatOtherReadersSee) {
  QTemporaryDir dir;
  const Inputs in = AllInputs(dir.path());
  QN_REQUIRE_TOOLS(in.missing + wordtest::MissingSoffice() + wordtest::MissingPythonDocx());
  auto app = wordtest::NewApplication();
  QStringList outs;
  for (int i = 0; i < in.paths.size(); ++i) {
    SCOPED_TRACE(in.paths[i].toStdString());
    DocumentPtr w = app->Documents()->Add();
    // The new document holds nothing but its empty last section, so the file fills that section
    // and its page setup has to come along, which the report confirms on the next line.
    w->Range(0, 0)->InsertFile({.FileName = in.paths[i]});
    EXPECT_TRUE(w->LastInsertReport().sectionPropertiesCarried);
    const QString out = dir.filePath(QStringLiteral("cycle%1.docx").arg(i));
    ASSERT_TRUE(w->SaveAs({.FileName = out}));
    w->Close();
    // The input is validated too because a file from another writer may have warnings of its own.
    // Only warnings that the output adds count against the merge, while errors in the output fail
    // in any case.
    const auto before = wordtest::ValidatePackage(in.paths[i]);
    const auto after = wordtest::ValidatePackage(out);
    EXPECT_TRUE(after.Ok()) << after.ToString().toStdString();
    EXPECT_TRUE(wordtest::NewWarnings(before, after).isEmpty()) << wordtest::NewWarnings(before, after).join('\n').toStdString();
    EXPECT_EQ(Body(out), Body(in.paths[i]));
    outs << out;
  }
  QString error;
  // Inputs and outputs go through LibreOffice in one call, so the result for input i stands at i
  // and the one for its output at i plus the number of inputs. With 4 inputs, texts[5] belongs to
  // the output of texts[1]. This needs outs to hold one entry per input in the same order, which
  // the fatal check on SaveAs ensures.
  const QStringList texts = wordtest::libreoffice::Texts(in.paths + outs, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  const QStringList models = wordtest::libreoffice::Models(in.paths + outs, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  for (int i = 0; i < in.paths.size(); ++i) {
    EXPECT_EQ(texts[i + in.paths.size()], texts[i]) << in.paths[i].toStdString();
    EXPECT_EQ(models[i + in.paths.size()], models[i]) << in.paths[i].toStdString();
  }
}

TEST(MergeInterop, CompilingFilesGivesTheirConcatenation) {
  QTemporaryDir dir;
  const Inputs in = AllInputs(dir.path());
  QN_REQUIRE_TOOLS(in.missing + wordtest::MissingPythonDocx() + wordtest::MissingSoffice());
  auto app = wordtest::NewApplication();
  DocumentPtr doc = app->Documents()->Add();
  QJsonArray expected;
  for (const QString& path : in.paths) {
    RangePtr end = doc->Content();
    end->Collapse(wd::wdCollapseEnd);
    end->InsertFile({.FileName = path});
    // After InsertFile the range covers the inserted content, so it is collapsed to its end before
    // the paragraph is added. Without this the next paragraph would not be placed from a plain
    // insertion point.
    end->Collapse(wd::wdCollapseEnd);
    end->InsertParagraphAfter();
    // The empty paragraph after each file receives the next one.
    for (const auto& p : Body(path).value(QStringLiteral("paragraphs")).toArray()) expected.append(p);
  }
  // The paragraph added after the last file receives nothing, so it remains as one empty paragraph
  // at the end.
  expected.append(QJsonObject{{QStringLiteral("text"), QString()}});
  const QString out = dir.filePath(QStringLiteral("compiled.docx"));
  ASSERT_TRUE(doc->SaveAs({.FileName = out}));
  const auto report = wordtest::ValidatePackage(out);
  EXPECT_TRUE(report.Ok()) << report.ToString().toStdString();
  QJsonArray got = Body(out).value(QStringLiteral("paragraphs")).toArray();
  // Fatal, because the loop below uses the indexes of got to read expected.
  ASSERT_EQ(got.size(), expected.size());
  for (int i = 0; i < got.size(); ++i)
    EXPECT_EQ(got[i].toObject().value(QStringLiteral("text")), expected[i].toObject().value(QStringLiteral("text"))) << i;
  QString error;
  const QStringList texts = wordtest::libreoffice::Texts({out}, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_TRUE(texts.value(0).contains(QStringLiteral("Chapter Two")));
}

// Files that are not native packages are read through LibreOffice.
TEST(MergeInterop, OtherFormatsAreInsertedThroughTheConverter) {
  QTemporaryDir dir;
  QN_REQUIRE_TOOLS(wordtest::MissingSoffice());
  const QString rich = dir.filePath(QStringLiteral("rich.docx"));
  wordtest::sources::WriteRich(rich);
  // The converter writes its result into the same directory under the base name of the input,
  // hence rich.odt below.
  QString error = wordtest::libreoffice::Convert({rich}, QStringLiteral("odt:writer8"), dir.path());
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  const QString odt = dir.filePath(QStringLiteral("rich.odt"));
  // An application with a converter is needed here. The one from NewApplication raises
  // ConverterMissing for an .odt file, as the error cases in Merge_test.cpp show.
  auto app = wordtest::ConvertingApplication();
  DocumentPtr doc = app->Documents()->Add();
  doc->Range(0, 0)->InsertFile({.FileName = odt});
  const QString out = dir.filePath(QStringLiteral("from-odt.docx"));
  ASSERT_TRUE(doc->SaveAs({.FileName = out}));
  const auto report = wordtest::ValidatePackage(out);
  EXPECT_TRUE(report.Ok()) << report.ToString().toStdString();
  // The inserted text is compared with the .odt and not with rich.docx, so whatever the conversion
  // itself changed does not count as a fault of the insert.
  const QStringList texts = wordtest::libreoffice::Texts({odt, out}, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  EXPECT_EQ(texts.value(1), texts.value(0));
  // Two empty texts would pass the comparison above, so a phrase known to be in the source must be
  // there as well.
  EXPECT_TRUE(texts.value(1).contains(QStringLiteral("Quote A")));
}

// The model without its bookmarks: splitting by headings cuts the
// bookmarks that span a chapter, and a cut bookmark is not carried.
QString WithoutBookmarks(const QString& model) {
  // Cuts from the line break before the bookmarks heading up to the line break before the toc
  // heading, so "x\n--bookmarks\nb\n--toc" becomes "x\n--toc". It relies on the toc part following
  // the bookmarks part. A model that lacks either heading is returned unchanged.
  const int a = model.indexOf(QStringLiteral("\n--bookmarks\n"));
  const int b = model.indexOf(QStringLiteral("\n--toc"));
  return a < 0 || b < 0 ? model : model.left(a) + model.mid(b);
}

// Split a file by its headings with FormattedText into parts, compile the
// parts into an empty document: LibreOffice sees the file again.
TEST(MergeInterop, SplitThenCompileIsTheIdentity) {
  QTemporaryDir dir;
  const Inputs in = AllInputs(dir.path());
  QN_REQUIRE_TOOLS(in.missing + wordtest::MissingSoffice());
  auto app = wordtest::NewApplication();
  QStringList outs;
  for (int i = 0; i < in.paths.size(); ++i) {
    SCOPED_TRACE(in.paths[i].toStdString());
    DocumentPtr source = app->Documents()->Open({.FileName = in.paths[i], .ReadOnly = true, .Visible = false});
    ParagraphsPtr paras = source->Paragraphs();
    // Starting with 0 makes whatever stands before the first heading a part of its own. The loop
    // begins at paragraph 2, so a heading in paragraph 1 does not add position 0 a second time.
    // Outline level 10 is body text, so levels 1 to 9 count as headings.
    QVector<int> starts{0};
    for (int k = 2; k <= paras->Count(); ++k)
      if (paras->Item(k)->OutlineLevel() < 10) starts << paras->Item(k)->Range()->Start();
    // The end of the document closes the last part. Starts of 0, 40 and 90 with an end of 120 give
    // the three parts 0 to 40, 40 to 90 and 90 to 120.
    starts << source->Content()->End();
    DocumentPtr compiled = app->Documents()->Add();
    for (int p = 0; p + 1 < starts.size(); ++p) {
      DocumentPtr part = app->Documents()->Add({.Visible = false});
      part->Range(0, 0)->SetFormattedText(source->Range(starts[p], starts[p + 1])->FormattedText());
      // The name carries both the file and the part number, because all the inputs share one
      // directory.
      const QString path = dir.filePath(QStringLiteral("part%1-%2.docx").arg(i).arg(p));
      ASSERT_TRUE(part->SaveAs({.FileName = path}));
      part->Close();
      RangePtr at = compiled->Content();
      at->Collapse(wd::wdCollapseEnd);
      at->InsertFile({.FileName = path});
    }
    const QString out = dir.filePath(QStringLiteral("split%1.docx").arg(i));
    ASSERT_TRUE(compiled->SaveAs({.FileName = out}));
    compiled->Close();
    // The source stays open until its last part has been copied, since every part is read from its
    // ranges.
    source->Close();
    const auto report = wordtest::ValidatePackage(out);
    EXPECT_TRUE(report.Ok()) << report.ToString().toStdString();
    outs << out;
  }
  QString error;
  const QStringList models = wordtest::libreoffice::Models(in.paths + outs, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  for (int i = 0; i < in.paths.size(); ++i)
    EXPECT_EQ(WithoutBookmarks(models[i + in.paths.size()]), WithoutBookmarks(models[i])) << in.paths[i].toStdString();
}

}  // namespace
