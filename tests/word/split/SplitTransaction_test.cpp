// How a split writes the project file: its parts in one transaction (one
// commit), a part failing in the file itself leaving nothing of itself, a
// failing commit reported and leaving nothing at all, and the order of the
// siblings after the parts kept in the file.
#include "SplitTestSupport.h"

#include "DocsDbU.h"
#include "QnDocU.h"
#include "SQLite3DbU.h"

#include <gtest/gtest.h>

#include <functional>

using namespace splittest;

namespace {

// The add-in's importer that runs aBeforePart(n) before making part n.
class THookedImporter : public TWordAddinSplitMsWordImporter {
public:
  THookedImporter(word::ApplicationPtr aApp, TQnProject* aPrj, std::function<void(int)> aBeforePart)
      : TWordAddinSplitMsWordImporter(nullptr, std::move(aApp), aPrj), FBeforePart(std::move(aBeforePart)) {}

protected:
  void SaveSplitContentToStream(TSplitInfo* aSplitInfo, const word::ParagraphsPtr& aSrcParas, QBuffer* aContent,
                                TQnDoc* aDoc) override {
    FBeforePart(++FCalls);
    TWordAddinSplitMsWordImporter::SaveSplitContentToStream(aSplitInfo, aSrcParas, aContent, aDoc);
  }

private:
  std::function<void(int)> FBeforePart;
  int FCalls = 0;
};

class SplitTransaction : public SplitTest {
protected:
  void SetUp() override {
    SplitTest::SetUp();
    Src = Source({{1, "A"}, {2, "B"}, {2, "C"}, {1, "D"}});
    Db->Connection().SetStatementTracer([this](const QString& aSql) {
      if (aSql.startsWith(QStringLiteral("COMMIT"))) ++Commits;
    });
  }
  void TearDown() override {
    if (Db && Db->IsProjectDbOpened()) Db->Connection().SetStatementTracer({});
    SplitTest::TearDown();
  }
  // Splits Src with the hook; the error text, empty when none was raised.
  QString SplitHooked(const std::function<void(int)>& aBeforePart) {
    THookedImporter importer(App, Prj.get(), aBeforePart);
    QString err;
    try {
      importer.Import(Src, Dest, nullptr, err, nullptr);
    } catch (const Exception& e) {
      Db->Fail.clear();
      return e.Message();
    }
    return QString();
  }
  qint64 TextRows() const { return optest::QueryInt(File, QStringLiteral("select count(*) from DocsFTS")); }

  QString Src;
  int Commits = 0;
};

TEST_F(SplitTransaction, AllPartsAreCommittedAtOnce) {
  Commits = 0;
  EXPECT_EQ(SplitHooked([](int) {}), QString());
  EXPECT_EQ(Commits, 1);
  EXPECT_FALSE(Db->IsInTransaction());
  EXPECT_EQ(OutlineInFile(File, Dest->DocId()), QStringLiteral("[A]([B],[C]),[D]"));
}

// A part whose row is written before the file refuses its text row: none of
// the part stays, the parts before it do, and the error names it.
TEST_F(SplitTransaction, APartTheFileRefusesHalfwayLeavesNothingOfItself) {
  const qint64 rows = DocRowCount(File), texts = TextRows();
  const QString err = SplitHooked([&](int aPart) {
    if (aPart == 3) Db->Fail.insert(QStringLiteral("SaveDocTextProperties"));
  });
  EXPECT_EQ(err, QStringLiteral("injected failure of SaveDocTextProperties: File Name: C"));
  EXPECT_EQ(Outline(Dest), QStringLiteral("[A]([B])"));
  EXPECT_EQ(OutlineInFile(File, Dest->DocId()), QStringLiteral("[A]([B])"));
  EXPECT_EQ(DocRowCount(File), rows + 2);
  EXPECT_EQ(TextRows(), texts + 2);
  EXPECT_EQ(Log, (QStringList{"Tree.AfterNewDocInserted(A)", "Tree.AfterNewDocInserted(B)"}));
  EXPECT_FALSE(Db->IsInTransaction());
  EXPECT_EQ(App->Documents()->Count(), 0);
}

// A commit that fails is reported (with the part's failure when there was
// one); then nothing of the split is kept, in the file or in memory, and
// no observer hears of a part.
TEST_F(SplitTransaction, AFailedCommitIsReportedAndKeepsNothing) {
  struct TCase {
    const char* name;
    int failingPart;  // 0: none
    const char* error;
  };
  const TCase cases[] = {
      {"every part made", 0, "injected failure of CommitTrans"},
      {"after a failing part", 2, "injected failure of CommitTrans\r\n\r\nWord stopped: File Name: B"},
  };
  const qint64 rows = DocRowCount(File);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString err = SplitHooked([&](int aPart) {
      Db->Fail.insert(QStringLiteral("CommitTrans"));
      if (aPart == c.failingPart) throw EInOutError(QStringLiteral("Word stopped"));
    });
    EXPECT_EQ(err, QString::fromLatin1(c.error));
    EXPECT_EQ(Outline(Dest), QString());
    EXPECT_EQ(DocRowCount(File), rows);
    EXPECT_TRUE(Log.isEmpty());
    EXPECT_FALSE(Db->IsInTransaction());
    EXPECT_FALSE(Db->HasPendingTransaction());
  }
}

TEST_F(SplitTransaction, SiblingsAfterThePartsKeepTheirOrderInTheFile) {
  TQnDoc* x = NewDoc(Dest, QStringLiteral("X"));
  NewDoc(Dest, QStringLiteral("Y"));
  QString err;
  ASSERT_TRUE(Split(Source({{1, "A"}, {2, "B"}, {1, "C"}}, QStringLiteral("second.docx")), err, nullptr, x));
  EXPECT_EQ(OutlineInFile(File, Dest->DocId()), QStringLiteral("[X],[A]([B]),[C],[Y]"));
}

}  // namespace
