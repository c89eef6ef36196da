// The converter with the real LibreOffice: other formats written, read
// back and compared with what LibreOffice itself reads from the same files.
// Each LibreOffice start costs seconds, so the cases share their runs.
#include "Fixtures.h"
#include "OfficeTools.h"
#include "RawZip.h"
#include "WordApi.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace word;

namespace {

// The same package in Strict Open XML: the Strict namespaces everywhere and
// the conformance flag on the document.
QByteArray StrictVariant(const QString& docx) {
  QVector<wordtest::RawEntry> entries = wordtest::ReadEntries(docx);
  for (wordtest::RawEntry& e : entries) {
    if (!e.name.endsWith(QLatin1String(".xml")) && !e.name.endsWith(QLatin1String(".rels"))) continue;
    e.data.replace("http://schemas.openxmlformats.org/wordprocessingml/2006/main",
                   "http://purl.oclc.org/ooxml/wordprocessingml/main");
    e.data.replace("http://schemas.openxmlformats.org/officeDocument/2006/relationships",
                   "http://purl.oclc.org/ooxml/officeDocument/relationships");
    e.data.replace("http://schemas.openxmlformats.org/drawingml/2006/main", "http://purl.oclc.org/ooxml/drawingml/main");
    if (e.name == QLatin1String("word/document.xml")) e.data.replace("<w:document ", "<w:document w:conformance=\"strict\" ");
  }
  return wordtest::RawZip(entries);
}

// The lines of a text without their indentation: LibreOffice's own .doc to
// .docx conversion gives headings an outline numbering that its text export
// shows as leading blanks.
QStringList Lines(const QString& text) {
  QStringList out;
  for (const QString& line : text.split(QLatin1Char('\n'))) out << line.trimmed();
  return out;
}

TEST(ConverterInterop, OtherFormatsRoundTrip) {
  QString reason;
  const QString pandoc = wordtest::fixtures::Pandoc(&reason);
  QN_REQUIRE_TOOLS(reason + wordtest::MissingSoffice());
  QTemporaryDir dir;
  auto app = wordtest::ConvertingApplication();

  // Written through LibreOffice from a native document.
  DocumentPtr source = app->Documents()->Open({.FileName = pandoc, .ReadOnly = true});
  const struct {
    const char* file;
    QByteArray magic;
  } written[] = {
      {"x.doc", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)},
      {"x.rtf", QByteArray("{\\rtf")},
      {"x.odt", QByteArray("PK")},
      {"x.pdf", QByteArray("%PDF")},
  };
  for (const auto& w : written) {
    ASSERT_TRUE(source->SaveAs({.FileName = dir.filePath(QLatin1String(w.file))})) << w.file;
    EXPECT_TRUE(qntest::ReadFile(dir.filePath(QLatin1String(w.file))).startsWith(w.magic)) << w.file;
  }
  EXPECT_EQ(source->FullName(), dir.filePath(QStringLiteral("x.odt")));  // the PDF was an export
  source->Close();

  // Read back through LibreOffice, and saved as .docx: LibreOffice reads
  // the same text from the copy as from the file itself. The RTF file is
  // first changed and saved back in its own format, in one step.
  const QString rtf = dir.filePath(QStringLiteral("x.rtf"));
  const QDateTime before = QFileInfo(rtf).lastModified();
  const QString strict = dir.filePath(QStringLiteral("strict.docx"));
  qntest::WriteFile(strict, StrictVariant(pandoc));
  QStringList inputs;
  QStringList copies;
  for (const char* name : {"x.doc", "x.rtf", "x.odt", "strict.docx"}) {
    const QString in = dir.filePath(QLatin1String(name));
    DocumentPtr doc = app->Documents()->Open({.FileName = in});
    EXPECT_EQ(doc->FullName(), in);
    EXPECT_TRUE(doc->Content()->Text().contains(QStringLiteral("Chapter"))) << name;
    if (in == rtf) {
      doc->Content()->InsertAfter(QStringLiteral("Added in RTF"));
      ASSERT_TRUE(doc->Save());
      EXPECT_TRUE(qntest::ReadFile(rtf).startsWith("{\\rtf"));
      EXPECT_GT(QFileInfo(rtf).lastModified(), before);
    }
    const QString copy = dir.filePath(QStringLiteral("copy-%1.docx").arg(QFileInfo(in).fileName()));
    ASSERT_TRUE(doc->SaveAs({.FileName = copy}));
    doc->Close();
    inputs << in;
    copies << copy;
  }
  QString error;
  const QStringList texts = wordtest::libreoffice::Texts(inputs + copies, &error);
  ASSERT_TRUE(error.isEmpty()) << error.toStdString();
  for (int i = 0; i < inputs.size(); ++i) {
    EXPECT_FALSE(texts[i].trimmed().isEmpty()) << inputs[i].toStdString();
    EXPECT_EQ(Lines(texts[inputs.size() + i]), Lines(texts[i])) << inputs[i].toStdString();
  }
  EXPECT_TRUE(texts[1].contains(QStringLiteral("Added in RTF")));
}

// Word 2003's blank document file (CreateEmptyDocFile saves in format 0).
TEST(ConverterInterop, Word2003BlankDocumentIsADocFile) {
  QN_REQUIRE_TOOLS(wordtest::MissingSoffice());
  QTemporaryDir dir;
  auto app = wordtest::ConvertingApplication({.version = QStringLiteral("11.0")});
  EXPECT_EQ(app->FileConverters()->Count(), 11);
  const QString blank = dir.filePath(QStringLiteral("blank.doc"));
  DocumentPtr doc = app->Documents()->Add({.NewTemplate = false, .DocumentType = 0, .Visible = false});
  ASSERT_TRUE(doc->SaveAs({.FileName = blank, .FileFormat = wd::wdFormatDocument}));
  EXPECT_TRUE(doc->Close(wd::wdDoNotSaveChanges));
  EXPECT_TRUE(qntest::ReadFile(blank).startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)));
  doc = app->Documents()->Open({.FileName = blank});
  EXPECT_EQ(doc->Content()->Text().trimmed(), QString());
}

}  // namespace
