// PDF files: the bytes are stored, each page with text is indexed under the
// document's id, and a file that cannot be read leaves no index row.
#include "ImporterTestSupport.h"
#include "PdfFileImporterU.h"
#include "QnDocU.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

using namespace importtest;

namespace {

// A PDF drawn by Qt: one page per text, an empty text a blank page.
QByteArray MakePdf(const QStringList& aPageTexts) {
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  {
    // The inner block matters: the painter is destroyed before the writer, which finishes the
    // document. Only after the block does the buffer hold a complete PDF.
    QPdfWriter writer(&out);
    writer.setPageSize(QPageSize(QPageSize::A5));
    QPainter painter(&writer);
    for (int i = 0; i < aPageTexts.size(); ++i) {
      // The writer starts on its first page by itself, so a page break is needed only between
      // texts: three texts give two breaks and three pages.
      if (i > 0) writer.newPage();
      if (!aPageTexts[i].isEmpty()) painter.drawText(QPointF(200, 400), aPageTexts[i]);
    }
  }
  return out.data();
}

// A reader that opens and then fails on the page given.
class TFailingReader : public IPdfPageTextReader {
public:
  explicit TFailingReader(int aFailingPage) : FFailingPage(aFailingPage) {}
  QString Open(const QString&) override { return {}; }
  int PageCount() override { return 3; }
  QString PageText(int aPage) override {
    // Page numbers count from 0, so with three pages a failing page of 2 is the last one, and -1
    // matches no page at all.
    if (aPage == FFailingPage) throw EInOutError(QStringLiteral("page %1 is damaged").arg(aPage));
    return QStringLiteral("page text %1").arg(aPage);
  }

private:
  int FFailingPage;
};

struct PdfImporter : testing::Test {
  TProjectFixture fx;
  QBuffer content;
  qint64 Rows(qint64 aDocId) {
    return fx.QueryInt(QStringLiteral("select count(*) from DocFtsIds where DocId = ?"), aDocId);
  }
};

TEST_F(PdfImporter, EveryPageWithTextIsIndexedUnderTheDocument) {
  const QByteArray pdf = MakePdf({QStringLiteral("Walrus tusks ivory"), QString(), QStringLiteral("Narwhal horn spiral")});
  // The upper-case extension is deliberate: the document has to take it over as ".PDF", not
  // lowered.
  const QString path = fx.Write(QStringLiteral("report.PDF"), pdf);
  TQnDoc* doc = fx.NewDoc();
  ASSERT_TRUE(Import<TPdfFileImporter>(fx, doc, content, path));
  EXPECT_EQ(content.data(), pdf);
  EXPECT_EQ(doc->Text(), QString());
  EXPECT_EQ(doc->Ext(), QStringLiteral(".PDF"));
  // The blank middle page gets no row but still counts, so the third text is found on page 2 and
  // not on page 1.
  EXPECT_EQ(fx.IndexRows(doc->DocId()),
            QStringList({QStringLiteral("0:Walrus tusks ivory"), QStringLiteral("2:Narwhal horn spiral")}));
  // The index finds the page a word is on.
  EXPECT_EQ(fx.QueryInt(QStringLiteral("select DocFtsIds.PageNum from ContentFts inner join DocFtsIds "
                                       "on DocFtsIds.ContentId = ContentFts.rowid "
                                       "where ContentFts match 'narwhal' and DocFtsIds.DocId = ?"),
                        doc->DocId()),
            2);
}

TEST_F(PdfImporter, ADamagedPdfRaisesOneClearErrorAndWritesNothing) {
  const QByteArray pdf = MakePdf({QStringLiteral("Walrus"), QStringLiteral("Narwhal")});
  // Three kinds of damage: a real PDF cut to its first third, which loses the cross-reference data
  // at its end, a PDF header followed by plain words, and no bytes at all.
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"truncated.pdf", pdf.left(pdf.size() / 3)},
      {"not-a.pdf", QByteArray("%PDF-1.4\nthis is no PDF at all\n")},
      {"empty.pdf", QByteArray()},
  };
  for (const auto& c : cases) {
    const QString path = fx.Write(QString::fromUtf8(c.name), c.bytes);
    TQnDoc* doc = fx.NewDoc();
    // A try block instead of EXPECT_THROW, because the message is checked as well. ADD_FAILURE
    // does not leave the function, so the remaining cases still run when one file is read by
    // mistake.
    try {
      Import<TPdfFileImporter>(fx, doc, content, path);
      ADD_FAILURE() << c.name << " was read";
    } catch (const EPdfFileNotReadable& e) {
      const QString message = ExceptionMessage(e);
      EXPECT_TRUE(message.startsWith(QStringLiteral("The PDF file \"%1\" cannot be read: ").arg(path)))
          << message.toStdString();
    }
    EXPECT_EQ(Rows(doc->DocId()), 0) << c.name;
  }
}

TEST_F(PdfImporter, APageThatCannotBeReadLeavesNoRowOfTheOthers) {
  const QString path = fx.Write(QStringLiteral("three.pdf"), QByteArray("%PDF"));
  TQnDoc* doc = fx.NewDoc();
  // The importer takes a factory for its reader, which is how a test puts its own in place of the
  // real one.
  TPdfFileImporter importer([] { return std::make_unique<TFailingReader>(2); });
  EXPECT_THROW(importer.ImportDoc(fx.Project(), doc, &content, path, {}), EPdfFileNotReadable);
  EXPECT_EQ(Rows(doc->DocId()), 0);
  // The same reader without a failing page: all three pages.
  TPdfFileImporter sound([] { return std::make_unique<TFailingReader>(-1); });
  // This is a second import into the same document. Exactly three rows also shows that the failed
  // attempt left none behind that would be added to them.
  ASSERT_TRUE(sound.ImportDoc(fx.Project(), doc, &content, path, {}));
  EXPECT_EQ(Rows(doc->DocId()), 3);
}

TEST_F(PdfImporter, IndexRowsJoinAnOpenTransaction) {
  const QString path = fx.Write(QStringLiteral("one.pdf"), MakePdf({QStringLiteral("Walrus")}));
  TQnDoc* doc = fx.NewDoc();
  // The caller's transaction must still be open after the import, and rolling it back must take
  // the index rows along. An importer that committed by itself would leave a row for the last
  // check to find.
  fx.Db().StartTrans(false);
  ASSERT_TRUE(Import<TPdfFileImporter>(fx, doc, content, path));
  EXPECT_TRUE(fx.Db().IsInTransaction());
  fx.Db().RollbackTrans();
  EXPECT_EQ(Rows(doc->DocId()), 0);
}

}  // namespace
