// Which importer takes a file: the registry in the add-in's order.
#include "ImporterTestSupport.h"
#include "QnDocImporterClassListU.h"
#include "QnDocImportersU.h"
#include "TextFileImporterU.h"

#include "DocFixture.h"

#include <gtest/gtest.h>

namespace {

// Checks which importer class the registry picks for a file name and how it behaves on repeated
// registration and after being freed. The registry is one shared instance, so the fixture frees it
// before and after each test, and a test registers the classes it needs. Chosen turns the answer
// into a class name, with "(none)" when no class takes the file. The files named here need not
// exist, since the tests compare only the chosen classes.
struct ImporterRegistry : testing::Test {
  void SetUp() override { TQnDocImporterClassList::FreeInstance(); }
  void TearDown() override { TQnDocImporterClassList::FreeInstance(); }
  static QString Chosen(const QString& aFile) {
    const TQnDocImporterClass* cls = TQnDocImporterClassList::Instance().GetImporterClass(aFile, {});
    return cls ? cls->Name : QStringLiteral("(none)");
  }
};

TEST_F(ImporterRegistry, EachFileGoesToTheFirstImporterThatTakesIt) {
  RegisterQnDocImporterClasses();
  // The choice of the Word importer depends on the host having a Word application, so one is
  // installed before the lookups.
  importtest::THostScope host(wordtest::NewApplication());
  const struct {
    const char* file;
    const char* importer;
  } cases[] = {
      {"/in/notes.TXT", "TTextFileImporter"},
      {"/in/data.Json", "TTextFileImporter"},
      {"/in/report.PDF", "TPdfFileImporter"},
      {"/in/story.docx", "TMSWordSupportedDocsImporter"},
      {"/in/Story.DOCX", "TMSWordSupportedDocsImporter"},
      {"/in/old.rtf", "TMSWordSupportedDocsImporter"},
      // Without LibreOffice the stand-in Word lists no converter for it.
      {"/in/draft.odt", "TNoConversionImporter"},
      {"/in/photo.png", "TNoConversionImporter"},
      {"/in/README", "TNoConversionImporter"},
      {"/in.d/README", "TNoConversionImporter"},
  };
  // The cases mix upper and lower case because the extension is matched without regard to it. In
  // "/in.d/README" the dot belongs to the folder, so the file counts as having no extension.
  for (const auto& c : cases) EXPECT_EQ(Chosen(QString::fromUtf8(c.file)), QString::fromUtf8(c.importer)) << c.file;
}

TEST_F(ImporterRegistry, WithoutAWordTheWordImporterTakesNothing) {
  RegisterQnDocImporterClasses();
  {
    // First a host that has no Word, then no host at all. Both must lead to the fallback importer
    // and not to a crash.
    importtest::THostScope noWord(nullptr);
    EXPECT_EQ(Chosen(QStringLiteral("/in/story.docx")), QStringLiteral("TNoConversionImporter"));
  }
  const IHostAppPtr previous = SetHostApp(nullptr);
  EXPECT_EQ(Chosen(QStringLiteral("/in/story.docx")), QStringLiteral("TNoConversionImporter"));
  // Put back by hand, since the fixture does not restore the host.
  SetHostApp(previous);
}

TEST_F(ImporterRegistry, RegisteringAgainKeepsTheFirstPlace) {
  TQnDocImporterClassList& list = TQnDocImporterClassList::Instance();
  // An empty registry has no fallback, so even a text file finds no importer.
  EXPECT_EQ(Chosen(QStringLiteral("a.txt")), QStringLiteral("(none)"));
  RegisterQnDocImporterClasses();
  // A class that is already registered is neither added twice nor moved to the end. The order
  // decides the choice: TNoConversionImporter also takes files the others could handle, so it has
  // to stay last.
  list.RegisterImporterClass(QnDocImporterClassOf<TTextFileImporter>());
  RegisterQnDocImporterClasses();
  QStringList names;
  for (const TQnDocImporterClass* cls : list.Items()) names << cls->Name;
  EXPECT_EQ(names, QStringList({"TTextFileImporter", "TPdfFileImporter", "TMSWordSupportedDocsImporter",
                                "TNoConversionImporter"}));
  // The registry made for an importer makes importers of that class.
  EXPECT_NE(dynamic_cast<TTextFileImporter*>(list.Items().front()->Create().get()), nullptr);
}

TEST_F(ImporterRegistry, FreeingTheRegistryStartsAnEmptyOne) {
  RegisterQnDocImporterClasses();
  EXPECT_EQ(TQnDocImporterClassList::Instance().Count(), 4);
  // Instance is called afresh on each line because a reference taken before this call would point
  // to the freed registry.
  TQnDocImporterClassList::FreeInstance();
  EXPECT_EQ(TQnDocImporterClassList::Instance().Count(), 0);
}

}  // namespace
