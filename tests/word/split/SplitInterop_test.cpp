// The parts of files written by pandoc, LibreOffice and python-docx, judged
// by outside tools: every part is a valid package, LibreOffice reads in each
// part the source's paragraphs of that part, each part starts with its
// heading in its heading style, and a part keeps its table and picture whole.
#include "SplitTestSupport.h"

#include "Fixtures.h"
#include "OfficeTools.h"
#include "PackageValidator.h"
#include "QnDocU.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace splittest;

namespace {

struct TFixtures {
  QStringList paths;
  QString missing;
};

TFixtures Fixtures() {
  TFixtures f;
  f.paths = wordtest::fixtures::Written(&f.missing);
  return f;
}

// The documents below aParent in document order (each before its children).
void InDocumentOrder(TQnDoc* aParent, QList<TQnDoc*>& aDocs) {
  for (TQnDoc* d = aParent->GetFirstChild(false); d; d = d->GetNextSibling(false)) {
    aDocs << d;
    InDocumentOrder(d, aDocs);
  }
}

// The body blocks of LibreOffice's model ("H1|text", "P|text", ...).
QStringList Blocks(const QString& aModel) {
  return aModel.left(aModel.indexOf(QStringLiteral("\n--notes\n"))).split(QLatin1Char('\n'));
}

class SplitInterop : public SplitTest {
protected:
  // Splits the file into a folder of its own; the parts' files in order.
  QStringList SplitIntoFiles(const QString& aSource, QList<TQnDoc*>* aDocs = nullptr) {
    TQnDoc* folder = NewDoc(Dest, QFileInfo(aSource).completeBaseName(), true);
    TWordAddinSplitMsWordImporter importer(nullptr, App, Prj.get());
    QString err;
    EXPECT_TRUE(importer.Import(aSource, folder, nullptr, err, nullptr)) << err.toStdString();
    QList<TQnDoc*> docs;
    InDocumentOrder(folder, docs);
    QStringList files;
    for (TQnDoc* d : docs) files << ContentFile(d);
    if (aDocs) *aDocs = docs;
    return files;
  }
};

TEST_F(SplitInterop, EachPartIsValidAndHoldsItsOwnParagraphs) {
  const TFixtures in = Fixtures();
  QN_REQUIRE_TOOLS(in.missing + wordtest::MissingSoffice() + wordtest::MissingPythonDocx());
  for (const QString& source : in.paths) {
    SCOPED_TRACE(source.toStdString());
    QList<TQnDoc*> docs;
    const QStringList parts = SplitIntoFiles(source, &docs);
    ASSERT_GE(parts.size(), 2);
    QString error;
    const QJsonArray sourceParas =
        wordtest::pythondocx::View(source, &error).value(QStringLiteral("paragraphs")).toArray();
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    for (int i = 0; i < parts.size(); ++i) {
      SCOPED_TRACE(docs[i]->Title().toStdString());
      const auto report = wordtest::ValidatePackage(parts[i]);
      EXPECT_TRUE(report.Ok()) << report.ToString().toStdString();
      const QJsonObject first =
          wordtest::pythondocx::View(parts[i], &error).value(QStringLiteral("paragraphs")).toArray().first().toObject();
      EXPECT_EQ(first.value(QStringLiteral("text")).toString(), docs[i]->Title());
      QString sourceStyle;
      for (const auto& p : sourceParas)
        if (p.toObject().value(QStringLiteral("text")).toString() == docs[i]->Title())
          sourceStyle = p.toObject().value(QStringLiteral("style")).toString();
      EXPECT_TRUE(sourceStyle.startsWith(QStringLiteral("Heading"))) << sourceStyle.toStdString();
      EXPECT_EQ(first.value(QStringLiteral("style")).toString(), sourceStyle);
    }
    // LibreOffice's body blocks of each part are the source's blocks from
    // that part's heading to the next part's. (The plain text would differ
    // in the note numbers: a part numbers its own notes from 1.)
    const QStringList models = wordtest::libreoffice::Models(QStringList{source} + parts, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QStringList sourceBlocks = Blocks(models[0]);
    int from = 0;
    for (int i = 0; i < parts.size(); ++i) {
      SCOPED_TRACE(docs[i]->Title().toStdString());
      ASSERT_TRUE(sourceBlocks.value(from).endsWith(QLatin1Char('|') + docs[i]->Title()));
      int to = from + 1;
      const QString next = i + 1 < parts.size() ? QLatin1Char('|') + docs[i + 1]->Title() : QString();
      auto isNextHeading = [&](const QString& b) {
        return !next.isEmpty() && b.startsWith(QLatin1Char('H')) && b.endsWith(next);
      };
      while (to < sourceBlocks.size() && !isNextHeading(sourceBlocks[to])) ++to;
      EXPECT_EQ(Blocks(models[i + 1]), sourceBlocks.mid(from, to - from));
      from = to;
    }
    EXPECT_EQ(from, sourceBlocks.size());
  }
}

TEST_F(SplitInterop, APartKeepsItsTableAndPicture) {
  QString reason;
  const QString source = wordtest::fixtures::Pandoc(&reason);
  QN_REQUIRE_TOOLS(reason + wordtest::MissingSoffice() + wordtest::MissingPythonDocx());
  QList<TQnDoc*> docs;
  const QStringList parts = SplitIntoFiles(source, &docs);
  int at = -1;
  for (int i = 0; i < docs.size(); ++i)
    if (docs[i]->Title() == QStringLiteral("A subsection")) at = i;
  ASSERT_GE(at, 0);
  QString error;
  EXPECT_EQ(wordtest::pythondocx::View(parts[at], &error).value(QStringLiteral("tables")).toInt(), 1);
  const QStringList models = wordtest::libreoffice::Models({source, parts[at]}, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  auto images = [](const QString& model) {
    const int a = model.indexOf(QStringLiteral("\n--images\n")) + 10, b = model.indexOf(QStringLiteral("\n--links"));
    return model.mid(a, b - a);
  };
  EXPECT_FALSE(images(models[0]).isEmpty());
  EXPECT_EQ(images(models[1]), images(models[0]));
  // The table's cells are the source's, in the same place among the blocks.
  EXPECT_TRUE(models[1].contains(QStringLiteral("P|one\nP|1\nP|two\nP|2"))) << models[1].toStdString();
}

}  // namespace
