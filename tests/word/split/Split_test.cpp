// Splitting a document by its headings into a real project file: the shapes
// of outlines (as the tree in memory and as the Docs rows), the refusals,
// progress, a failing part, the source's open and close, and the clipboard.
#include "SplitTestSupport.h"

#include "QnDocU.h"
#include "SysUtilsU.h"
#include "ZuLangUtilsU.h"
#include "clock/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace splittest;

namespace {

// A source and the outline expected from it, both in memory and in the file.
struct TShape {
  const char* name;
  TParas paras;
  QString outline;
};

// 9 characters and 70 x make 79. Cutting to 60 first leaves 51 x, and dropping the colon then
// gives a title of 59 characters; the other order would leave 52 x.
const QString cLong = QStringLiteral("Chapter: ") + QString(70, QLatin1Char('x'));

// In "1 3 2" the skipped level adds no empty layer: B at level 3 and C at level 2 both end up
// directly under A. Body text before the first heading becomes a part of its own, named after its
// first paragraph. That text has 41 characters before the run of i, so the cut at 60 keeps 19 of
// them, and the colon is dropped as in the long heading.
std::vector<TShape> Shapes() {
  return {
      {"1 2 2 1", {{1, "A"}, {10, "a"}, {2, "B"}, {10, "b"}, {2, "C"}, {10, "c"}, {1, "D"}}, "[A]([B],[C]),[D]"},
      {"1 3 2", {{1, "A"}, {3, "B"}, {10, "b"}, {2, "C"}}, "[A]([B],[C])"},
      {"1 2 3 1", {{1, "A"}, {2, "B"}, {3, "C"}, {1, "D"}, {10, "d"}}, "[A]([B]([C])),[D]"},
      {"an introduction, then 2 2",
       {{10, "The introduction, long enough to be cut: " + QString(40, QLatin1Char('i'))}, {10, "more"}, {2, "B"}, {2, "C"}},
       "[The introduction, long enough to be cut " + QString(19, QLatin1Char('i')) + "],[B],[C]"},
      {"a heading of ?* has an empty title", {{1, "?*"}, {10, "text"}, {1, "B"}}, "[],[B]"},
      {"a heading of blanks is skipped", {{1, "A"}, {1, "   "}, {1, "B"}}, "[A],[B]"},
      {"a blank deeper heading is skipped too", {{1, "A"}, {10, "a"}, {2, " "}, {2, "B"}}, "[A]([B])"},
      {"leading blank paragraphs are skipped", {{10, ""}, {10, " "}, {1, "A"}, {10, "a"}}, "[A]"},
      {"a heading over 60 characters is cut before the colon is dropped", {{1, cLong}, {10, "b"}},
       "[Chapter " + QString(51, QLatin1Char('x')) + "]"},
  };
}

class SplitShapes : public SplitTest, public ::testing::WithParamInterface<TShape> {};

TEST_P(SplitShapes, GiveTheTreeInMemoryAndInTheFile) {
  const TShape& shape = GetParam();
  // Starts with a text so that the check below proves a successful split clears it.
  QString err = QStringLiteral("stale");
  ASSERT_TRUE(Split(Source(shape.paras), err));
  EXPECT_EQ(err, QString());
  EXPECT_EQ(Outline(Dest), shape.outline);
  EXPECT_EQ(OutlineInFile(File, Dest->DocId()), shape.outline);
}

INSTANTIATE_TEST_SUITE_P(Headings, SplitShapes, ::testing::ValuesIn(Shapes()),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in a test
                           // name, so "1 2 2 1" becomes "1_2_2_1". Names that differ only in other
                           // characters would collide.
                           QString n = QString::fromLatin1(info.param.name);
                           for (QChar& c : n)
                             if (!c.isLetterOrNumber()) c = QLatin1Char('_');
                           return n.toStdString();
                         });

// Each part holds its heading and the body text below it, down to the next
// heading; its document is a new normal one with the part's name.
TEST_F(SplitTest, EachPartHoldsItsHeadingAndBody) {
  QString err;
  ASSERT_TRUE(Split(Source({{1, "A"}, {10, "a1"}, {10, "a2"}, {2, "B"}, {10, "b"}, {1, "D"}}), err));
  // Each text ends with the mark of its last paragraph, and A stops before B although B is its
  // child.
  const QStringList expected{QStringLiteral("A\ra1\ra2\r"), QStringLiteral("B\rb\r"), QStringLiteral("D\r")};
  // The parts in document order: A, B as A's child, and D as A's next sibling.
  QList<TQnDoc*> docs{Dest->GetFirstChild(false), Dest->GetFirstChild(false)->GetFirstChild(false),
                      Dest->GetFirstChild(false)->GetNextSibling(false)};
  for (int i = 0; i < docs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(docs[i]->DocType(), TQnDocType::dtNormal);
    EXPECT_EQ(docs[i]->Ext(), QStringLiteral(".docx"));
    word::DocumentPtr part = App->Documents()->Open({.FileName = ContentFile(docs[i]), .ReadOnly = true});
    EXPECT_EQ(part->Content()->Text(), expected[i]);
    // B stays a level 2 heading although it now opens a document of its own.
    EXPECT_EQ(part->Paragraphs()->Item(1)->OutlineLevel(), i == 1 ? 2 : 1);
    part->Close();
  }
  // Observers hear of a parent before its child, in document order.
  EXPECT_EQ(Log, (QStringList{"Tree.AfterNewDocInserted(A)", "Tree.AfterNewDocInserted(B)",
                              "Tree.AfterNewDocInserted(D)"}));
}

TEST_F(SplitTest, PartsGoAfterTheGivenSibling) {
  TQnDoc* x = NewDoc(Dest, QStringLiteral("X"));
  NewDoc(Dest, QStringLiteral("Y"));
  Log.clear();
  QString err;
  ASSERT_TRUE(Split(Source({{1, "A"}, {2, "B"}, {1, "C"}}), err, nullptr, x));
  // Only the top parts A and C go between X and Y; B follows its parent.
  EXPECT_EQ(Outline(Dest), QStringLiteral("[X],[A]([B]),[C],[Y]"));
}

struct TRefusal {
  const char* name;
  TParas paras;
  QString message;
};

class SplitRefusals : public SplitTest, public ::testing::WithParamInterface<TRefusal> {};

TEST_P(SplitRefusals, MakeNothing) {
  // Counted before the split, since the new project already has rows of its own.
  const qint64 rows = DocRowCount(File);
  QString err;
  EXPECT_FALSE(Split(Source(GetParam().paras), err));
  EXPECT_EQ(err, GetParam().message);
  EXPECT_EQ(Outline(Dest), QString());
  EXPECT_EQ(DocRowCount(File), rows);
  EXPECT_EQ(App->Documents()->Count(), 0) << "the source stays open";
  // A refusal comes after the busy cursor was set, so the depth must be back at 0 on this way out
  // too.
  EXPECT_EQ(Services->BusyCalls, 1);
  EXPECT_EQ(Services->BusyDepth, 0) << "the busy cursor stays";
}

// The second source has a paragraph in a level 1 heading style but without text. It is reported as
// blank and not as lacking an outline, so blankness is decided by the text, and spaces alone don't
// count as text.
INSTANTIATE_TEST_SUITE_P(
    Documents, SplitRefusals,
    ::testing::Values(
        TRefusal{"BodyTextOnly", {{10, "just"}, {10, "text"}},
                 "No outline structure (heading 1, heading 2, and so on) was found in the document"},
        TRefusal{"BlankParagraphsOnly", {{1, ""}, {10, "  "}, {10, ""}}, "The document is blank!"}),
    [](const auto& info) { return std::string(info.param.name); });

// The texts come through the language lookup.
QString TestTexts(const QString& aName, const QString& aDefault) {
  // The two percent signs are filled in order, the count and then the total, as in "Parsed 1 of
  // 5".
  if (aName == QStringLiteral("lngParsingDocOutlineProcessedXOfYParas")) return QStringLiteral("Parsed % of %");
  if (aName == QStringLiteral("lngSplittingXOfYFiles")) return QStringLiteral("Splitting % of %");
  if (aName == QStringLiteral("lngDocumentIsBlank")) return QStringLiteral("Leer!");
  return DefaultLocalizedTextLookup(aName, aDefault);
}

// Installs the lookup for one scope. The hook outlives a test, so the destructor puts the previous
// one back even when an ASSERT leaves the test early.
class ScopedTexts {
public:
  ScopedTexts() : FPrevious(SetLocalizedTextHook(&TestTexts)) {}
  ~ScopedTexts() { SetLocalizedTextHook(FPrevious); }

private:
  TLocalizedTextLookup FPrevious;
};

// The total of the parts made counts every depth; parsing reports the top
// level's parts only.
TEST_F(SplitTest, ProgressCountsPartsOfAllDepths) {
  ScopedTexts texts;
  TRecordingSink sink;
  QString err;
  ASSERT_TRUE(Split(Source({{1, "A"}, {10, "a"}, {2, "B"}, {3, "C"}, {1, "D"}}), err, &sink));
  // The source has five paragraphs, four of them headings. Parsing names paragraphs 1 and 5, where
  // the top parts A and D start, and passes over B and C; splitting counts all four.
  EXPECT_EQ(sink.Texts, (QStringList{"lngOpenSrcDoc...", "lngDetectOutmostOutlineLevel...", "lngParseDocOutlineStruct...",
                                     "Parsed 1 of 5", "Parsed 5 of 5", "Splitting 1 of 4", "Splitting 2 of 4",
                                     "Splitting 3 of 4", "Splitting 4 of 4"}));
}

TEST_F(SplitTest, TheErrorTextsAreLocalized) {
  ScopedTexts texts;
  QString err;
  EXPECT_FALSE(Split(Source({{1, " "}}), err));
  // This text exists only in TestTexts, so it shows that the message went through the hook.
  EXPECT_EQ(err, QStringLiteral("Leer!"));
}

// Makes the first two parts as the add-in does, then fails as Word would.
class TFailingAtThirdPart : public TWordAddinSplitMsWordImporter {
public:
  using TWordAddinSplitMsWordImporter::TWordAddinSplitMsWordImporter;
  // Counts the parts begun, in document order, so the third is "C?".
  int Calls = 0;

protected:
  void SaveSplitContentToStream(TSplitInfo* aSplitInfo, const word::ParagraphsPtr& aSrcParas, QBuffer* aContent,
                                TQnDoc* aDoc) override {
    // Thrown before the inherited call, so no content of the third part is produced.
    if (++Calls == 3) throw EOleException(QStringLiteral("The disk is full"), -2147024784, QStringLiteral("Word"));
    TWordAddinSplitMsWordImporter::SaveSplitContentToStream(aSplitInfo, aSrcParas, aContent, aDoc);
  }
};

TEST_F(SplitTest, AFailingPartKeepsThoseBeforeItAndNamesItself) {
  const QString src = Source({{1, "A"}, {2, "B"}, {2, "C?"}, {1, "D"}});
  TFailingAtThirdPart importer(nullptr, App, Prj.get());
  QString err;
  try {
    importer.Import(src, Dest, nullptr, err, nullptr);
    // Without this the test would pass when nothing is thrown, as the message is checked only in
    // the handler.
    FAIL() << "no exception";
  } catch (const EOleException& e) {
    // The error code is added to the message, and the part is named by its cleaned title: "C?" has
    // become "C".
    EXPECT_EQ(e.Message(), QStringLiteral("The disk is full; ErrorCode: -2147024784: File Name: C"));
  }
  // D comes after the failing part and is never made.
  EXPECT_EQ(Outline(Dest), QStringLiteral("[A]([B])"));
  EXPECT_EQ(OutlineInFile(File, Dest->DocId()), QStringLiteral("[A]([B])"));
  EXPECT_EQ(Log, (QStringList{"Tree.AfterNewDocInserted(A)", "Tree.AfterNewDocInserted(B)"}));
  EXPECT_EQ(App->Documents()->Count(), 0) << "the source or a part stays open";
  EXPECT_EQ(Services->BusyDepth, 0) << "the busy cursor stays";
}

namespace {
// The second using-declaration makes PartFolderPath public, so that the test can ask for the
// folder.
class TPartFolderProbe : public TWordAddinSplitMsWordImporter {
public:
  using TWordAddinSplitMsWordImporter::TWordAddinSplitMsWordImporter;
  using TWordAddinSplitMsWordImporter::PartFolderPath;
};
}  // namespace

// Each part's file is deleted once read; the owner-only folder they pass
// through serves the whole import and goes with the importer.
TEST_F(SplitTest, PartFilesGoAtOnceAndTheirFolderWithTheImporter) {
  const QString src = Source({{1, "A"}, {10, "a"}, {1, "B"}, {2, "C"}});
  // Declared outside the block so that the path can still be checked once the importer is
  // destroyed.
  QString folder;
  {
    TPartFolderProbe importer(nullptr, App, Prj.get());
    QString err;
    ASSERT_TRUE(importer.Import(src, Dest, nullptr, err, nullptr));
    folder = importer.PartFolderPath();
    // An empty path would let the last check pass without proving anything, as no file exists
    // under it.
    ASSERT_FALSE(folder.isEmpty());
    const QFileInfo fi(folder);
    EXPECT_TRUE(fi.isDir());
    // Only the group and other bits are compared; the owner's are masked out.
    EXPECT_EQ(fi.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                  QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    // Hidden and system entries are listed too, so a leftover file with a leading dot would also
    // be found.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList());
  }
  EXPECT_EQ(Outline(Dest), QStringLiteral("[A],[B]([C])"));
  EXPECT_FALSE(QFileInfo::exists(folder));
}

// Word may need a moment to give the file free: six tries, 500 ms apart,
// then the last error with the earlier ones goes out; nothing is made.
TEST_F(SplitTest, ASourceThatCannotBeOpenedRaisesAfterSixTries) {
  // Takes the place of the clock for this test, and the waits between the tries are read back from
  // it.
  auto clock = std::make_shared<qn::TFakeClock>();
  qn::TScopedClock scoped(clock);
  QString err;
  EXPECT_THROW(Split(Dir.filePath(QStringLiteral("missing.docx")), err), Exception);
  // Six tries have five gaps, 2500 ms in all; there is no wait after the last failure.
  EXPECT_EQ(clock->Sleeps(), (std::vector<qint64>{500, 500, 500, 500, 500}));
  EXPECT_EQ(Outline(Dest), QString());
}

// A headless host that offers a clipboard, so a copy would get through to it.
class TClipboardHost : public word::HeadlessWindowHost {
public:
  bool hasClipboard() override { return true; }
};

// The parts are copied in the process: the clipboard is never used, not
// even where there is one.
TEST_F(SplitTest, TheClipboardIsNeverTouched) {
  auto host = std::make_shared<TClipboardHost>();
  // Has to be set before the split, or its calls would not be recorded by this host.
  App->SetWindowHost(host);
  QString err;
  ASSERT_TRUE(Split(Source({{1, "A"}, {10, "a"}, {1, "B"}}), err));
  // Reads the host's call list anew each time, so the same count serves before and after the copy.
  auto clipboardCalls = [&] {
    return host->Calls().filter(QRegularExpression(QStringLiteral("^setClipboard"))).size();
  };
  EXPECT_EQ(clipboardCalls(), 0);
  // A copy would have been seen.
  word::DocumentPtr other = App->Documents()->Add({.Visible = false});
  other->Content()->Copy();
  other->Close();
  // The count going from 0 to 1 shows that the pattern matches what the host records, so the 0
  // after the split was not due to a wrong pattern.
  EXPECT_EQ(clipboardCalls(), 1);
}

// Paragraphs are counted from 1 in Word, and -1 marks a range that has not been set.
TEST(SplitInfo, StartsWithoutParagraphs) {
  TSplitInfo info;
  EXPECT_EQ(info.FContentParaStart, -1);
  EXPECT_EQ(info.FContentParaEnd, -1);
  // The caller owns the new object, so the pointer deletes it.
  std::unique_ptr<TZuObject> made(info.NewInstance());
  // The cast checks that the new object is a TSplitInfo and not just its base; a null has to stop
  // the test before the fields are read.
  auto* copy = dynamic_cast<TSplitInfo*>(made.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->FContentParaStart, -1);
  EXPECT_EQ(copy->FContentParaEnd, -1);
}

}  // namespace
