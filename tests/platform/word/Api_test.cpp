// The API as code above it sees it: WordError is an OLE exception with
// Word's numbers, the collections can be mocked for tests of code that
// drives Word, and the real ones behave as that code expects.
#include "DocFixture.h"
#include "Fixtures.h"
#include "WordApi.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <type_traits>

using namespace word;

namespace {

TEST(WordError, IsAnOleExceptionWithWordsNumbers) {
  struct Case {
    WordError::Kind kind;
    int number;
  } cases[] = {
      {WordError::FileNotFound, 5174}, {WordError::NoDocument, 4248},   {WordError::BadIndex, 5941},
      {WordError::ObjectDeleted, 5825}, {WordError::CommandFailed, 4198}, {WordError::NotAvailable, 4605},
      {WordError::OutOfRange, 7001},    {WordError::SaveFailed, 7008},
  };
  for (const Case& c : cases) {
    const WordError e(c.kind, QStringLiteral("m"));
    EXPECT_EQ(uint32_t(e.ErrorCode), 0x800A0000u | uint32_t(c.number)) << WordError::KindName(c.kind).toStdString();
    EXPECT_EQ(WordError::Number(c.kind), c.number);
  }
  try {
    throw WordError(WordError::BadIndex, msg::BadIndex());
  } catch (const EOleException& e) {  // the catch sites of automation errors
    EXPECT_EQ(e.ClassName(), QStringLiteral("EOleException"));
    EXPECT_EQ(e.Source, QStringLiteral("Word"));
    EXPECT_EQ(e.Message(), QStringLiteral("The requested member of the collection does not exist."));
    std::unique_ptr<Exception> copy(e.Clone());
    EXPECT_THROW(copy->Raise(), WordError);
  }
}

class MockDocuments : public Documents {
public:
  MOCK_METHOD(int, Count, (), (override));
  MOCK_METHOD(DocumentPtr, Item, (int), (override));
  MOCK_METHOD(DocumentPtr, Open, (const OpenArgs&), (override));
  MOCK_METHOD(DocumentPtr, OpenNoRepairDialog, (const OpenArgs&), (override));
  MOCK_METHOD(DocumentPtr, Add, (const AddArgs&), (override));
};

// Code above the layer mocks the collections in its own tests: every member
// is virtual, so a mock of the whole interface can be made.
static_assert(!std::is_abstract_v<MockDocuments>);

TEST(WordApi, OpenNoRepairDialogRaisesForAMissingFileAndOpensARealOne) {
  QTemporaryDir dir;
  ApplicationPtr app = wordtest::NewApplication();
  DocumentsPtr docs = app->Documents();
  try {
    docs->OpenNoRepairDialog({.FileName = dir.filePath(QStringLiteral("missing.docx"))});
    ADD_FAILURE() << "opened a missing file";
  } catch (const WordError& e) {
    EXPECT_EQ(e.kind(), WordError::FileNotFound);
  }
  EXPECT_EQ(docs->Count(), 0);

  const QString path = dir.filePath(QStringLiteral("real.docx"));
  ASSERT_TRUE(QFile::copy(wordtest::fixtures::Blank(), path));
  DocumentPtr opened = docs->OpenNoRepairDialog({.FileName = path});
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Name(), QStringLiteral("real.docx"));
  EXPECT_EQ(docs->Count(), 1);
  EXPECT_EQ(docs->Item(1), opened);
  opened->Close();
}

TEST(WordApi, EventsReachTheirHandlers) {
  ApplicationPtr app = wordtest::NewApplication();  // owns the document
  DocumentPtr opened = app->Documents()->Add();
  AppEvents events;
  QString seen;
  events.Connect({.DocumentOpen = [&](DocumentPtr d) { seen = d->Name(); }});
  events.RaiseDocumentOpen(opened);
  EXPECT_EQ(seen, QStringLiteral("Document1"));
}

}  // namespace
