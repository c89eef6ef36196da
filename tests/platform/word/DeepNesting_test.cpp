// Documents nested far deeper than any writer nests them: content controls,
// custom XML, smart tags and tables inside each other. A recursive walk over
// such a document overflows the stack and takes the whole process (in the
// host: every open document) down, so a crash here fails the test program.
// Documents up to the nesting limit are read, edited, saved and inserted on
// a thread with a small stack, where any walk that recursed on the nesting
// depth would crash; deeper ones are refused as damaged, naming the file.
#include "QnTestSupport.h"
#include "RawZip.h"
#include "SmallDocx.h"
#include "WordApi.h"
#include "XmlWalk.h"

#include <QDir>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

using namespace word;

namespace {

QString Repeat(const QString& s, int n) { return s.repeated(n); }

// A body holding `text` at the bottom of `levels` nested wrappers.
QString NestedBlocks(const QString& open, const QString& close, int levels, const QString& text) {
  return Repeat(open, levels) + QStringLiteral("<w:p><w:r><w:t>%1</w:t></w:r></w:p>").arg(text) +
         Repeat(close, levels) + QStringLiteral("<w:p><w:r><w:t>after</w:t></w:r></w:p>");
}

QString NestedSdt(int pairs, const QString& text) {
  return NestedBlocks(QStringLiteral("<w:sdt><w:sdtContent>"), QStringLiteral("</w:sdtContent></w:sdt>"), pairs, text);
}

QString NestedCustomXml(int levels, const QString& text) {
  return NestedBlocks(QStringLiteral("<w:customXml w:element=\"e\">"), QStringLiteral("</w:customXml>"), levels, text);
}

// Runs inside `levels` smart tags inside one paragraph.
QString NestedInline(int levels, const QString& text) {
  return QStringLiteral("<w:p>") + Repeat(QStringLiteral("<w:smartTag w:element=\"e\">"), levels) +
         QStringLiteral("<w:r><w:t>%1</w:t></w:r>").arg(text) + Repeat(QStringLiteral("</w:smartTag>"), levels) +
         QStringLiteral("</w:p>");
}

// Tables in the first cell of tables.
QString NestedTables(int levels, const QString& text) {
  const QString open = QStringLiteral("<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc>");
  const QString close = QStringLiteral("<w:p/></w:tc></w:tr></w:tbl>");
  return Repeat(open, levels) + QStringLiteral("<w:p><w:r><w:t>%1</w:t></w:r></w:p>").arg(text) +
         Repeat(close, levels) + QStringLiteral("<w:p/>");
}

// Runs f on a thread with a small stack and reports what it threw.
QString OnSmallStack(const std::function<void()>& f) {
  QString failure;
  std::unique_ptr<QThread> t(QThread::create([&] {
    try {
      f();
    } catch (const Exception& e) {
      failure = e.ClassName() + QStringLiteral(": ") + e.Message();
    } catch (const std::exception& e) {
      failure = QString::fromUtf8(e.what());
    }
  }));
  // 256 KB: a walk that recursed once per level, with even a small frame,
  // would need several times this at the depths below.
  t->setStackSize(256 * 1024);
  t->start();
  t->wait();
  return failure;
}

ApplicationPtr NoConverter() { return Application::Create({.sofficePath = QStringLiteral("-")}); }

struct Deep {
  const char* name;
  QString body;
  int paragraphs;  // Paragraphs.Count of the document
};

// Just under the limit: the root is level 0, the w:t the deepest level.
std::vector<Deep> DeepButAllowed() {
  const int limit = word::ooxml::kMaxDepth;
  return {
      {"content controls", NestedSdt((limit - 6) / 2, QStringLiteral("deep")), 2},
      {"custom XML", NestedCustomXml(limit - 6, QStringLiteral("deep")), 2},
      {"smart tags", NestedInline(limit - 6, QStringLiteral("deep")), 1},
      {"tables", NestedTables((limit - 6) / 3, QStringLiteral("deep")), 0},
  };
}

TEST(DeepNesting, DocumentsUpToTheLimitAreReadEditedSavedAndInserted) {
  QTemporaryDir dir;
  for (const Deep& c : DeepButAllowed()) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QStringLiteral("deep.docx"));
    wordtest::WriteSmallDocx(path, c.body);
    const QString copy = dir.filePath(QStringLiteral("deep-copy.docx"));
    QString text, reopened, inserted, emptied;
    int paragraphs = -1, words = -1;
    const QString failure = OnSmallStack([&] {
      ApplicationPtr app = NoConverter();
      DocumentPtr doc = app->Documents()->Open({.FileName = path});
      text = doc->Content()->Text();
      paragraphs = doc->Paragraphs()->Count();
      words = doc->ComputeStatistics(wd::wdStatisticWords);
      doc->Tables()->Count();
      doc->ComputeStatistics(wd::wdStatisticPages);
      doc->Content()->InsertAfter(QStringLiteral("\rappended"));
      doc->SaveAs({.FileName = copy});
      doc->Close(wd::wdDoNotSaveChanges);
      DocumentPtr again = app->Documents()->Open({.FileName = copy});
      reopened = again->Content()->Text();
      again->Close(wd::wdDoNotSaveChanges);
      DocumentPtr target = app->Documents()->Add();
      target->Content()->InsertFile({.FileName = path});
      inserted = target->Content()->Text();
      target->Content()->Delete();  // the deep content leaves the tree
      emptied = target->Content()->Text();
      target->Close(wd::wdDoNotSaveChanges);
    });
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("deep"))) << text.left(200).toStdString();
    if (c.paragraphs > 0) {
      EXPECT_EQ(paragraphs, c.paragraphs);
    }
    EXPECT_GE(words, 1);
    EXPECT_TRUE(reopened.contains(QStringLiteral("deep")) && reopened.contains(QStringLiteral("appended")))
        << reopened.left(200).toStdString();
    EXPECT_TRUE(inserted.contains(QStringLiteral("deep"))) << inserted.left(200).toStdString();
    EXPECT_FALSE(emptied.contains(QStringLiteral("deep"))) << emptied.left(200).toStdString();
  }
}

// 50,000 levels (a 17 KB file crashed the process before): refused at once,
// by Open and by InsertFile, with the file named; nothing else is touched.
TEST(DeepNesting, DeeperDocumentsAreRefusedAsDamaged) {
  QTemporaryDir dir;
  const std::vector<std::pair<const char*, QString>> cases = {
      {"content controls", NestedSdt(25000, QStringLiteral("deep"))},
      {"custom XML", NestedCustomXml(50000, QStringLiteral("deep"))},
      {"smart tags", NestedInline(50000, QStringLiteral("deep"))},
  };
  for (const auto& [name, body] : cases) {
    SCOPED_TRACE(name);
    const QString path = dir.filePath(QStringLiteral("too-deep.docx"));
    wordtest::WriteSmallDocx(path, body);
    const QByteArray before = qntest::ReadFile(path);
    ApplicationPtr app = NoConverter();
    DocumentPtr target = app->Documents()->Add();
    target->Content()->SetText(QStringLiteral("kept"));
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"Open", [&] { app->Documents()->Open({.FileName = path}); }},
        {"InsertFile", [&] { target->Content()->InsertFile({.FileName = path}); }},
    };
    for (const auto& [way, f] : ways) {
      try {
        f();
        ADD_FAILURE() << way << ": accepted";
      } catch (const WordError& e) {
        EXPECT_EQ(e.kind(), WordError::Damaged) << way;
        EXPECT_TRUE(e.Message().contains(path)) << way << ": " << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("nests elements more than %1 levels deep")
                                             .arg(word::ooxml::kMaxDepth)))
            << way << ": " << e.Message().toStdString();
      }
    }
    EXPECT_EQ(app->Documents()->Count(), 1);
    EXPECT_EQ(target->Content()->Text(), QStringLiteral("kept\r"));
    EXPECT_EQ(qntest::ReadFile(path), before);
  }
}

// Chains of parts, each related from the one before (the body or the
// section's header refers to the first): InsertFile copies every part the
// content leads to, following the chain without recursing on its length.
struct Chain {
  const char* name;
  QString body;
  const char* relType;       // of each link
  const char* contentType;   // of each part
  QByteArray (*content)(int i, bool last);  // part i
  int parts;
  const char* copiedAs;  // the names the copies get start so
};

QByteArray BinaryLink(int i, bool) { return QByteArray::number(i); }

// Headers whose content refers to the next header.
QByteArray HeaderLink(int i, bool last) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:hdr xmlns:w=\"http://schemas.openxmlformats.org/"
         "wordprocessingml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships\"><w:p><w:r><w:t>" + QByteArray::number(i) + "</w:t></w:r></w:p>" +
         (last ? QByteArray() : QByteArray("<w:altChunk r:id=\"rId1\"/>")) + "</w:hdr>";
}

TEST(DeepNesting, LongChainsOfRelatedPartsAreCopied) {
  const Chain chains[] = {
      {"parts relating parts", QStringLiteral("<w:p><w:r><w:t>text</w:t></w:r></w:p><w:altChunk r:id=\"rIdC\"/>"),
       "urn:example:next", "application/octet-stream", BinaryLink, 3000, "word/chain/p"},
      {"headers relating headers",
       QStringLiteral("<w:p><w:r><w:t>text</w:t></w:r></w:p><w:sectPr><w:headerReference w:type=\"default\" "
                      "r:id=\"rIdC\"/></w:sectPr>"),
       "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header",
       "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml", HeaderLink, 1000, "word/header"},
  };
  QTemporaryDir dir;
  for (const Chain& c : chains) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QStringLiteral("chain.docx"));
    wordtest::WriteSmallDocx(path, c.body);
    QVector<wordtest::RawEntry> entries = wordtest::ReadEntries(path);
    for (wordtest::RawEntry& e : entries) {
      if (e.name == QLatin1String("[Content_Types].xml"))
        e.data.replace("</Types>", "<Default Extension=\"bin\" ContentType=\"" + QByteArray(c.contentType) +
                                       "\"/></Types>");
      if (e.name == QLatin1String("word/_rels/document.xml.rels"))
        e.data.replace("</Relationships>", "<Relationship Id=\"rIdC\" Type=\"" + QByteArray(c.relType) +
                                               "\" Target=\"chain/p0.bin\"/></Relationships>");
    }
    for (int i = 0; i < c.parts; ++i) {
      entries.push_back({QStringLiteral("word/chain/p%1.bin").arg(i), c.content(i, i + 1 == c.parts)});
      if (i + 1 < c.parts)
        entries.push_back({QStringLiteral("word/chain/_rels/p%1.bin.rels").arg(i),
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas."
                           "openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" +
                               QByteArray(c.relType) + "\" Target=\"p" + QByteArray::number(i + 1) +
                               ".bin\"/></Relationships>"});
    }
    qntest::WriteFile(path, wordtest::RawZip(entries));

    const QString saved = dir.filePath(QStringLiteral("target.docx"));
    const QString failure = OnSmallStack([&] {
      ApplicationPtr app = NoConverter();
      DocumentPtr target = app->Documents()->Add();
      target->Content()->InsertFile({.FileName = path});
      target->SaveAs({.FileName = saved});
      target->Close();
    });
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    QSet<QByteArray> copied;
    for (const wordtest::RawEntry& e : wordtest::ReadEntries(saved))
      if (e.name.startsWith(QLatin1String(c.copiedAs))) copied.insert(e.data);
    EXPECT_EQ(copied.size(), c.parts);
  }
}

}  // namespace
