// Plain-text files: encodings, lines, the story's character model, and
// opening and saving .txt documents.
#include "DocFixture.h"
#include "Package.h"
#include "StoryText.h"
#include "TextFile.h"
#include "WordApi.h"
#include "XmlNames.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace word;
using namespace word::ooxml;

namespace {

// Builds the bytes by hand, so that expected values do not come from the encoder being tested. No
// byte order mark is written; callers put it in front. The euro sign, U+20AC, gives AC 20 in
// little-endian order and 20 AC otherwise.
QByteArray Utf16(const QString& s, bool le) {
  QByteArray out;
  for (QChar c : s) {
    const char lo = char(c.unicode() & 0xFF), hi = char(c.unicode() >> 8);
    // The braces call the constructor taking a count and a character, so each piece is one byte,
    // and a zero byte is kept.
    out += le ? QByteArray{1, lo} + QByteArray{1, hi} : QByteArray{1, hi} + QByteArray{1, lo};
  }
  return out;
}

TEST(TextEncoding, DecodesByBomThenUtf8ThenWindows1252) {
  const QString sample = QStringLiteral("Gr\u00fc\u00dfe \u20ac");
  // No code page means the encoding is detected. In the windows-1252 row the literal is cut after
  // DF because the e that follows is a hex digit and would be taken into the escape.
  struct Case {
    const char* name;
    QByteArray bytes;
    std::optional<int> codePage;
    text::Encoding encoding;
    QString text;
  } cases[] = {
      {"utf-8", sample.toUtf8(), std::nullopt, text::Encoding::Utf8, sample},
      {"utf-8 bom", QByteArray("\xEF\xBB\xBF") + sample.toUtf8(), std::nullopt, text::Encoding::Utf8Bom, sample},
      {"utf-16le", QByteArray("\xFF\xFE") + Utf16(sample, true), std::nullopt, text::Encoding::Utf16LE, sample},
      {"utf-16be", QByteArray("\xFE\xFF") + Utf16(sample, false), std::nullopt, text::Encoding::Utf16BE, sample},
      {"windows-1252", QByteArray("Gr\xFC\xDF" "e \x80"), std::nullopt, text::Encoding::Windows1252, sample},
      {"forced 1252", sample.toUtf8(), 1252, text::Encoding::Windows1252, QStringLiteral("Gr\u00c3\u00bc\u00c3\u0178e \u00e2\u201a\u00ac")},
      {"forced 1200", Utf16(sample, true), 1200, text::Encoding::Utf16LE, sample},
      {"forced 65001 skips the bom", QByteArray("\xEF\xBB\xBF") + sample.toUtf8(), 65001, text::Encoding::Utf8Bom, sample},
      {"empty", QByteArray(), std::nullopt, text::Encoding::Utf8, QString()},
  };
  // A byte order mark decides first, then bytes that are valid UTF-8, and Windows-1252 takes the
  // rest: FC followed by DF is no UTF-8 sequence. A forced code page overrides this, so the UTF-8
  // bytes C3 BC turn into two characters under 1252. Empty input counts as UTF-8.
  for (const Case& c : cases) {
    const text::Decoded d = text::Decode(c.bytes, c.codePage);
    EXPECT_EQ(d.text, c.text) << c.name;
    EXPECT_EQ(int(d.encoding), int(c.encoding)) << c.name;
    // Forced cases are left out of the round trip: the bytes for 1200 carry no byte order mark,
    // while encoding as UTF-16LE writes one.
    if (!c.codePage) {
      EXPECT_EQ(text::Encode(d.text, d.encoding), c.bytes) << c.name;
    }
  }
  try {
    text::Decode("x", 932);
    ADD_FAILURE() << "code page 932 accepted";
  } catch (const WordError& e) {
    EXPECT_EQ(e.kind(), WordError::NotAvailable);
  }
  // Characters Windows-1252 cannot hold become '?'.
  EXPECT_EQ(text::Encode(QStringLiteral("a\u4e2d\u2014"), text::Encoding::Windows1252), QByteArray("a?\x97"));
}

TEST(TextEncoding, LinesBecomeParagraphs) {
  struct Case {
    QString in;
    QStringList lines;
  } cases[] = {
      {QStringLiteral("a\r\nb\r\n"), {QStringLiteral("a"), QStringLiteral("b")}},
      {QStringLiteral("a\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
      {QStringLiteral("a\rb\r\r"), {QStringLiteral("a"), QStringLiteral("b"), QString()}},
      {QStringLiteral("\r\n"), {QString()}},
      {QString(), {QString()}},
      {QStringLiteral("t\tab\x01\x0b!"), {QStringLiteral("t\tab!")}},
  };
  // CR LF, LF and a lone CR each end a line. A line end closes its line without opening another,
  // so two CRs after "b" give one empty line, not two. Even empty input gives one line, as a story
  // has at least one paragraph. Control characters other than the tab are dropped.
  for (const Case& c : cases) EXPECT_EQ(text::Lines(c.in), c.lines) << c.in.toStdString();
}

TEST(StoryText, FollowsTheCharacterModel) {
  const QByteArray xml = QByteArray("<w:document xmlns:w=\"") + ns::w + "\" xmlns:mc=\"" + ns::mc + "\"><w:body>"
      "<w:p><w:r><w:t>A</w:t><w:tab/><w:t xml:space=\"preserve\"> b </w:t><w:br/><w:br w:type=\"page\"/>"
      "<w:br w:type=\"column\"/><w:noBreakHyphen/><w:softHyphen/><w:sym w:char=\"F0B7\"/></w:r>"
      "<w:hyperlink><w:r><w:t>link</w:t></w:r></w:hyperlink><w:del><w:r><w:delText>gone</w:delText></w:r></w:del>"
      "<w:ins><w:r><w:t>new</w:t></w:r></w:ins><w:bookmarkStart w:id=\"1\"/></w:p>"
      "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>PAGE</w:instrText></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:t>inner code</w:t></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>7</w:t></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
      "<w:r><w:drawing/><w:footnoteReference w:id=\"1\"/><w:commentReference w:id=\"0\"/></w:r>"
      "<w:r><mc:AlternateContent><mc:Choice><w:t>no</w:t></mc:Choice></mc:AlternateContent></w:r>"
      "<w:fldSimple w:instr=\"DATE\"><w:r><w:t>today</w:t></w:r></w:fldSimple>"
      "<w:pPr><w:sectPr/></w:pPr></w:p>"
      "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>c1</w:t></w:r></w:p></w:tc><w:tc><w:p/><w:p><w:r><w:t>c2</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
      "<w:sdt><w:sdtPr/><w:sdtContent><w:p><w:r><w:t>in control</w:t></w:r></w:p></w:sdtContent></w:sdt>"
      "<w:p/><w:sectPr/></w:body></w:document>";
  pugi::xml_document doc;
  // The extra flag keeps a text element that holds nothing but spaces, which the default parse
  // would drop.
  ASSERT_TRUE(doc.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default | pugi::parse_ws_pcdata_single));
  const auto entries = WalkStory(doc.document_element().child("w:body"), true);
  // Tabs, the three kinds of break and the two hyphens become one control character each, and a
  // symbol becomes its own code. Link and inserted text count, deleted text does not. Of a field
  // only the result "7" shows; the instruction and the field nested in it vanish. The drawing and
  // the alternate content become character 1, the footnote 2 and the comment 5. A paragraph
  // holding section properties ends in 0C instead of a carriage return.
  const QString expected = QStringLiteral("A\t b \x0b\x0c\x0e\x1e\x1f\uF0B7linknew\r"
                                          "7\x01\x02\x05\x01today\x0c"
                                          "c1\r\x07\r" "c2\r\x07\r\x07"
                                          "in control\r"
                                          "\r");
  EXPECT_EQ(StoryTextOf(entries), expected);
  // Eight entries: two paragraphs, "c1", the empty paragraph and "c2" of the second cell, the
  // row's end, the control's paragraph and the final one. The kind is CellLast for a cell's last
  // paragraph alone, so the empty one before "c2" stays Normal.
  ASSERT_EQ(entries.size(), 8u);
  EXPECT_EQ(entries[1].kind, MarkKind::SectionEnd);
  EXPECT_EQ(entries[2].kind, MarkKind::CellLast);
  EXPECT_EQ(entries[3].kind, MarkKind::Normal);
  EXPECT_EQ(entries[4].kind, MarkKind::CellLast);
  EXPECT_EQ(entries[5].kind, MarkKind::RowEnd);
  EXPECT_EQ(entries[7].kind, MarkKind::Final);
  // As a text file: a row is one tab-separated line.
  EXPECT_EQ(text::StoryAsText(entries), QStringLiteral("A\t b \r\n\x0c\r\n-\uF0B7linknew\r\n"
                                                       "7today\x0c"
                                                       "c1\t\r\nc2\t\r\n"
                                                       "in control\r\n"
                                                       "\r\n"));
}

class TextDocumentTest : public ::testing::Test {
protected:
  QTemporaryDir dir;
  ApplicationPtr app = wordtest::NewApplication();
  QString Path(const QString& name) const { return dir.filePath(name); }

  // The paragraphs of a saved .docx, as the story walker sees them.
  static QStringList Paragraphs(const QString& docx) {
    // Opens the saved package and walks its body afresh, so the result does not depend on the
    // document still open in the application. The texts come without their marks.
    auto pkg = Package::Open(docx);
    QStringList out;
    for (const auto& e : WalkStory(pkg->Dom(pkg->MainPart()).document_element().child("w:body"), true)) out << e.text;
    return out;
  }
};

TEST_F(TextDocumentTest, FilesAreWrittenBackInTheirOwnEncoding) {
  // Covers a tab, an empty line and two characters beyond ASCII that Windows-1252 can hold, so the
  // same text fits all five encodings.
  const QString text = QStringLiteral("Caf\u00e9\tcol\r\nsecond \u20ac line\r\n\r\nlast\r\n");
  struct Case {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"utf8.txt", text.toUtf8()},
      {"utf8bom.txt", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
      {"utf16le.txt", QByteArray("\xFF\xFE") + Utf16(text, true)},
      {"utf16be.txt", QByteArray("\xFE\xFF") + Utf16(text, false)},
      {"cp1252.txt", text::Encode(text, text::Encoding::Windows1252)},
  };
  for (const Case& c : cases) {
    const QString path = Path(QLatin1String(c.name));
    qntest::WriteFile(path, c.bytes);
    DocumentPtr doc = app->Documents()->Open({.FileName = path});
    EXPECT_EQ(doc->Name(), QLatin1String(c.name));
    // An untouched file would pass the byte comparison as well, so the document is marked as
    // changed to ask for a real write.
    doc->SetSaved(false);
    ASSERT_TRUE(doc->Save()) << c.name;
    EXPECT_EQ(qntest::ReadFile(path), c.bytes) << c.name;
    const QString docx = Path(QLatin1String(c.name) + QStringLiteral(".docx"));
    doc->SaveAs({.FileName = docx});
    // Four paragraphs for four line ends: the last one does not open a fifth.
    EXPECT_EQ(Paragraphs(docx), (QStringList{QStringLiteral("Caf\u00e9\tcol"), QStringLiteral("second \u20ac line"),
                                             QString(), QStringLiteral("last")}))
        << c.name;
    doc->Close();
  }
}

TEST_F(TextDocumentTest, LineEndsBecomeCrLfAndEncodingCanBeForced) {
  const QString path = Path(QStringLiteral("lf.txt"));
  qntest::WriteFile(path, "one\ntwo\n");
  DocumentPtr doc = app->Documents()->Open({.FileName = path});
  // Marked as changed for the same reason as above, although here the line ends would betray a
  // skipped write.
  doc->SetSaved(false);
  doc->Save();
  EXPECT_EQ(qntest::ReadFile(path), QByteArray("one\r\ntwo\r\n"));
  doc->Close();

  // The first document is closed before its file is overwritten. These two bytes are valid UTF-8
  // for one letter, so detection would give one character where the forced code page gives two.
  qntest::WriteFile(path, "\xC3\xA4");  // UTF-8 bytes read as Windows-1252 on request
  doc = app->Documents()->Open({.FileName = path, .Encoding = 1252});
  const QString docx = Path(QStringLiteral("forced.docx"));
  doc->SaveAs({.FileName = docx});
  EXPECT_EQ(Paragraphs(docx), QStringList{QStringLiteral("\u00c3\u00a4")});
  doc->Close();
  try {
    app->Documents()->Open({.FileName = path, .Encoding = 50220});
    ADD_FAILURE() << "an unsupported encoding was accepted";
  } catch (const WordError& e) {
    EXPECT_EQ(e.kind(), WordError::NotAvailable);
  }
}

TEST_F(TextDocumentTest, SaveAsTextFormats) {
  const QString source = Path(QStringLiteral("src.txt"));
  qntest::WriteFile(source, "alpha\r\nbeta\r\n");
  DocumentPtr doc = app->Documents()->Open({.FileName = source});
  const QString docx = Path(QStringLiteral("src.docx"));
  doc->SaveAs({.FileName = docx});
  // Closed and opened again from the .docx, so that the document no longer carries the encoding of
  // the text file it came from.
  doc->Close();
  doc = app->Documents()->Open({.FileName = docx});
  struct Case {
    const char* file;
    std::optional<int> format;
    std::optional<int> encoding;
    QByteArray bytes;
  } cases[] = {
      {"unicode.txt", std::nullopt, std::nullopt, QByteArray("\xFF\xFE") + Utf16(QStringLiteral("alpha\r\nbeta\r\n"), true)},
      {"plain.txt", 2, std::nullopt, "alpha\r\nbeta\r\n"},
      {"dos.txt", 4, std::nullopt, "alpha\r\nbeta\r\n"},
      {"western.txt", 2, 1252, "alpha\r\nbeta\r\n"},
      {"utf16.txt", 2, 1200, QByteArray("\xFF\xFE") + Utf16(QStringLiteral("alpha\r\nbeta\r\n"), true)},
  };
  // With neither format nor encoding the .txt name leads to UTF-16LE with a byte order mark.
  // Formats 2 and 4 write single bytes, and a given encoding overrides that: 1200 brings UTF-16
  // back. The text is plain ASCII, so these rows do not tell one single-byte code page from
  // another.
  for (const Case& c : cases) {
    const QString out = Path(QLatin1String(c.file));
    ASSERT_TRUE(doc->SaveAs({.FileName = out, .FileFormat = c.format, .Encoding = c.encoding})) << c.file;
    EXPECT_EQ(qntest::ReadFile(out), c.bytes) << c.file;
  }
  // A text document saved as text again keeps its own encoding.
  doc->SaveAs({.FileName = Path(QStringLiteral("plain.txt")), .FileFormat = 2});
  // No format is passed, just as for unicode.txt, yet the bytes must not be UTF-16: the save
  // before this one made it a plain text document.
  doc->SaveAs({.FileName = Path(QStringLiteral("again.txt"))});
  EXPECT_EQ(qntest::ReadFile(Path(QStringLiteral("again.txt"))), QByteArray("alpha\r\nbeta\r\n"));
}

}  // namespace
