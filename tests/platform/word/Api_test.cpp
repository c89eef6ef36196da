// The API as code above it sees it: WordError is an OLE exception with
// Word's numbers, and the collections can be mocked for tests of code that
// drives Word (retries, open calls) without a document.
#include "WordApi.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace word;
using ::testing::_;
using ::testing::Return;
using ::testing::Throw;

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

TEST(WordApi, CollectionsCanBeMocked) {
  auto docs = std::make_shared<MockDocuments>();
  ApplicationPtr app = Application::Create();  // owns the document
  DocumentPtr opened = app->Documents()->Add();
  EXPECT_CALL(*docs, OpenNoRepairDialog(_))
      .WillOnce(Throw(WordError(WordError::CommandFailed, QStringLiteral("busy"))))
      .WillOnce(Return(opened));
  DocumentsPtr api = docs;
  EXPECT_THROW(api->OpenNoRepairDialog({.FileName = QStringLiteral("x.docx")}), WordError);
  EXPECT_EQ(api->OpenNoRepairDialog({.FileName = QStringLiteral("x.docx")}), opened);

  // A mock application raises events through a real AppEvents.
  AppEvents events;
  QString seen;
  events.Connect({.DocumentOpen = [&](DocumentPtr d) { seen = d->Name(); }});
  events.RaiseDocumentOpen(opened);
  EXPECT_EQ(seen, QStringLiteral("Document1"));
}

}  // namespace
