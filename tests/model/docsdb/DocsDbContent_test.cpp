// Document content as streams and files, and the text index of it.
#include "DocsDbTestSupport.h"
#include "SQLite3StatementU.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace docsdbtest;

namespace {

// Bytes that differ at every position (so a shifted or repeated chunk shows).
QByteArray pattern(qint64 aSize) {
  QByteArray bytes(aSize, Qt::Uninitialized);
  // The i / 251 term breaks the 256-byte cycle of i * 131: byte 0 is 0, while byte 1048576 gets 0
  // + 4177, cut to 81, so a first megabyte stored twice would not compare equal.
  for (qint64 i = 0; i < aSize; ++i) bytes[i] = char((i * 131 + i / 251) & 0xff);
  return bytes;
}

// A device that claims a size and delivers zeros up to aDelivered bytes.
class TClaimingDevice : public QIODevice {
public:
  TClaimingDevice(qint64 aClaimed, qint64 aDelivered) : FClaimed(aClaimed), FDelivered(aDelivered) {
    open(QIODevice::ReadOnly);
  }
  qint64 size() const override { return FClaimed; }
  qint64 BytesRead() const { return FPos; }

protected:
  qint64 readData(char* data, qint64 maxSize) override {
    const qint64 n = std::min(maxSize, FDelivered - FPos);
    // Past FDelivered this answers 0 and not -1: the stream simply runs dry before its claimed
    // size, without a device error.
    if (n <= 0) return 0;
    std::fill(data, data + n, '\0');
    FPos += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

private:
  qint64 FClaimed;
  qint64 FDelivered;
  qint64 FPos = 0;
};

// Each test gets its own project file with documents 2 and 3 saved but without content. The tests
// write through streams, files and the text index, and look at the result with the read calls or
// plain SQL.
class DocsDbContent : public ::testing::Test {
protected:
  void SetUp() override {
    db = OpenProjectDb(file);
    for (qint64 id : {2, 3}) db->SaveNewDoc(AddDoc(root.get(), id, QStringLiteral("Doc")), nullptr, false, nullptr, -1);
  }
  QByteArray readBack(qint64 aId) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::ReadWrite);
    db->ReadDocContentToStream(aId, out);
    return bytes;
  }

  // The order of these members matters: file is built from dir, and destruction runs backwards, so
  // the hold on the database goes before the folder does.
  TTempFolder dir;
  QString file = dir.File(QStringLiteral("p.qnprj"));
  std::shared_ptr<TDocsDb> db;
  TTree root = NewTree();
};

TEST_F(DocsDbContent, StreamsRoundTripInChunks) {
  // One byte, exactly 1 MiB, and 3 MiB + 17 = 3145745 bytes, whose last piece is short for any
  // power-of-two chunk size above one.
  for (qint64 size : {qint64(1), qint64(1 << 20), qint64(3 * (1 << 20) + 17)}) {
    QByteArray content = pattern(size);
    QBuffer in(&content);
    in.open(QIODevice::ReadOnly);
    in.seek(size / 2);  // the whole stream is stored, from its start
    ASSERT_TRUE(db->SaveDocContentFromStream(2, in)) << size;
    EXPECT_TRUE(db->DocHasContentInDb(2));

    QByteArray back;
    QBuffer out(&back);
    out.open(QIODevice::ReadWrite);
    EXPECT_TRUE(db->ReadDocContentToStream(2, out));
    EXPECT_EQ(out.pos(), 0);
    EXPECT_TRUE(back == content) << size;
  }
}

TEST_F(DocsDbContent, FilesRoundTripAndTheTargetIsReplacedWhole) {
  const QByteArray content = pattern(2 * (1 << 20) + 5);
  const QString source = qntest::WriteFile(dir.File(QStringLiteral("in.docx")), content);
  ASSERT_TRUE(db->SaveDocContentFromFile(3, source));
  // The old target is 5 MiB against 2097157 bytes of new content, so a write that did not cut it
  // off would leave a tail of x.
  const QString target = qntest::WriteFile(dir.File(QStringLiteral("out.docx")), QByteArray(5 << 20, 'x'));
  EXPECT_TRUE(db->ReadDocContentToFile(3, target));
  EXPECT_TRUE(qntest::ReadFile(target) == content);
  EXPECT_THROW(db->SaveDocContentFromFile(3, dir.File(QStringLiteral("missing.docx"))), EFOpenError);
  EXPECT_TRUE(readBack(3) == content);
}

TEST_F(DocsDbContent, NoContentLeavesTargetsAsTheyWere) {
  const QString target = qntest::WriteFile(dir.File(QStringLiteral("keep.docx")), QByteArray("keep me"));
  EXPECT_FALSE(db->DocHasContentInDb(2));
  EXPECT_FALSE(db->ReadDocContentToFile(2, target));
  EXPECT_EQ(qntest::ReadFile(target), QByteArray("keep me"));
  EXPECT_FALSE(db->ReadDocContentToFile(99, target));

  QByteArray bytes("untouched");
  QBuffer stream(&bytes);
  stream.open(QIODevice::ReadWrite);
  stream.seek(3);
  EXPECT_FALSE(db->ReadDocContentToStream(2, stream));
  EXPECT_EQ(bytes, QByteArray("untouched"));
  EXPECT_EQ(stream.pos(), 3);
}

TEST_F(DocsDbContent, EmptyContentIsStoredButReadsAsNothing) {
  QBuffer empty;
  empty.open(QIODevice::ReadOnly);
  EXPECT_TRUE(db->SaveDocContentFromStream(2, empty));
  // Zero bytes count as content for this call, while ReadDocContentToStream below answers false
  // for them; a caller cannot take one answer for the other.
  EXPECT_TRUE(db->DocHasContentInDb(2));
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select length(Content) from Docs where DocId = 2")), 0);
  QBuffer out;
  EXPECT_FALSE(db->ReadDocContentToStream(2, out));
}

TEST_F(DocsDbContent, ContentForAMissingRowChangesNothing) {
  QByteArray content("abc");
  QBuffer in(&content);
  in.open(QIODevice::ReadOnly);
  EXPECT_FALSE(db->SaveDocContentFromStream(77, in));
  EXPECT_FALSE(db->DocHasContentInDb(77));
}

TEST_F(DocsDbContent, SequentialStreamsAreStoredToo) {
  QProcess echo;
  echo.start(QStringLiteral("printf"), {QStringLiteral("from a pipe")});
  ASSERT_TRUE(echo.waitForFinished(10000));
  // Guards the premise: a sequential device has no total size to ask for up front and cannot seek
  // to its start.
  ASSERT_TRUE(echo.isSequential());
  EXPECT_TRUE(db->SaveDocContentFromStream(2, echo));
  EXPECT_EQ(readBack(2), QByteArray("from a pipe"));
}

TEST_F(DocsDbContent, TooLargeContentIsRefusedBeforeAnythingIsWritten) {
  QByteArray old("old content");
  QBuffer oldStream(&old);
  oldStream.open(QIODevice::ReadOnly);
  db->SaveDocContentFromStream(2, oldStream);

  // The limit comes from the connection, and the device makes its zeros on demand, so claiming one
  // byte over it costs no memory.
  const qint64 limit = db->Connection().MaxValueLength();
  TClaimingDevice huge(limit + 1, limit + 1);
  try {
    db->SaveDocContentFromStream(2, huge);
    FAIL();
  } catch (const EDocsDbContentTooLarge& e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("too large for a project"))) << e.Message().toStdString();
  }
  // Nothing was read, so the refusal came from size() alone.
  EXPECT_EQ(huge.BytesRead(), 0);
  EXPECT_EQ(readBack(2), old);
}

TEST_F(DocsDbContent, AStreamEndingEarlyKeepsTheOldContent) {
  QByteArray old("old content");
  QBuffer oldStream(&old);
  oldStream.open(QIODevice::ReadOnly);
  db->SaveDocContentFromStream(2, oldStream);

  // Claims 3145728 bytes but ends after 1048586, so the save has already taken data when the
  // stream runs dry.
  TClaimingDevice shortDevice(3 << 20, (1 << 20) + 10);
  EXPECT_THROW(db->SaveDocContentFromStream(2, shortDevice), EInOutError);
  // An open transaction left behind would take in the later writes of this connection.
  EXPECT_FALSE(db->IsInTransaction());
  EXPECT_EQ(readBack(2), old);
}

TEST_F(DocsDbContent, TheTextIndexKeepsOneRowPerPage) {
  EXPECT_TRUE(db->FullTextIndexContent(QStringLiteral("first"), -1, 2));
  EXPECT_TRUE(db->FullTextIndexContent(QStringLiteral("second"), -1, 2));
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select count(*) from DocFtsIds where DocId = 2")), 1);
  // Pages 0..2 beside the row of page -1 every saved document has.
  for (int page = 0; page < 3; ++page) db->FullTextIndexContent(QStringLiteral("page %1").arg(page), page, 3);
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select count(*) from DocFtsIds where DocId = 3")), 4);
  // Four rows of document 3 plus one of document 2 make five, so replacing "first" left no stray
  // content row.
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select count(*) from ContentFts")), 5);

  TQnDoc* d = root->FirstChild();
  EXPECT_TRUE(db->ReadDocText(d));
  EXPECT_EQ(d->Text(), QStringLiteral("second"));
  TQnDoc none(root.get());
  // No row has id 50; a failed read must not clear the text the node already holds.
  none.SetDocId(50);
  none.SetText(QStringLiteral("kept"));
  EXPECT_FALSE(db->ReadDocText(&none));
  EXPECT_EQ(none.Text(), QStringLiteral("kept"));
}

TEST_F(DocsDbContent, SavingTextPropertiesIndexesTheText) {
  TQnDoc* d = root->FirstChild();
  d->SetText(QStringLiteral("The whole text"));
  d->SetAuthor(QStringLiteral("Me"));
  EXPECT_TRUE(db->SaveDocTextProperties(d, false));
  // DocsFTS rows use the document id as their rowid, while the text itself goes to ContentFts.
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select count(*) from DocsFTS where rowid = 2 and Author = 'Me'")), 1);
  EXPECT_EQ(QueryInt(*db, QStringLiteral("select count(*) from ContentFts where Content match 'whole'")), 1);
}

}  // namespace
