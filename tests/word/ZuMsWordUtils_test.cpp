// TZuMsWordUtils on the Word stand-in: owner files, converting and reading
// files (judged by LibreOffice and python-docx), finding text and sources,
// the installation info, and how its operations differ from TMSWordHelper's.
#include "MockWordApp.h"
#include "OfficeTools.h"
#include "SmallDocx.h"
#include "SysUtilsU.h"
#include "WordApi.h"
#include "WordHelperU.h"
#include "WordTestDocs.h"
#include "ZuFileUtils.h"
#include "ZuMsWordUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace word;

namespace {

const char* const kBibNs = "http://schemas.openxmlformats.org/officeDocument/2006/bibliography";

// QString's multi-argument arg() fills all three places in one pass, so a "%1" inside a tag or
// title stays as it is. Nothing is escaped, though: a tag or title with "&" or "<" would give
// broken XML, so pass plain words.
QString SourceXml(const QString& tag, const QString& title) {
  return QStringLiteral("<b:Source xmlns:b=\"%1\"><b:Tag>%2</b:Tag><b:SourceType>Book</b:SourceType>"
                        "<b:Title>%3</b:Title><b:Year>2001</b:Year></b:Source>")
      .arg(QLatin1String(kBibNs), tag, title);
}

// The version string drives the version-dependent tests: "14.0" is reported as Word 2010, and
// "11.0" gives an empty bibliography listing. Tests that really convert a file take
// wordtest::ConvertingApplication() instead, not an application made with this sofficePath.
ApplicationPtr NewApp(const QString& version = QStringLiteral("16.0")) {
  ApplicationConfig cfg;
  cfg.version = version;
  cfg.sofficePath = QStringLiteral("-");
  return Application::Create(cfg);
}

// Owner files count as hidden while the test runs; the default after it.
class TOwnerFilesHidden {
public:
  // The predicate is shared by the whole class, so the previous one is kept for the destructor. It
  // judges by the file name alone; a link or a folder called "~$..." counts as hidden too, and the
  // test on links and folders depends on that.
  TOwnerFilesHidden()
      : FPrev(TZuMsWordUtils::SetHiddenFilePredicate(
            [](const QString& p) { return QFileInfo(p).fileName().startsWith(QStringLiteral("~$")); })) {}
  // Done in a destructor so that an ASSERT leaving the test early still restores the predicate for
  // the tests after it.
  ~TOwnerFilesHidden() { TZuMsWordUtils::SetHiddenFilePredicate(FPrev); }

private:
  TZuMsWordUtils::THiddenFilePredicate FPrev;
};

// GoogleTest builds a new fixture for each test, so folder and application start empty. Members go
// in reverse order: app is released before dir removes the folder with the files it saved.
struct ZuMsWordUtilsTest : testing::Test {
  QTemporaryDir dir;
  ApplicationPtr app = NewApp();
  QString Path(const QString& name) { return dir.filePath(name); }

  // Closes the document again, so tests can expect a document count of 0 afterwards and the file
  // does not count as open. EXPECT is used because ASSERT needs a function returning void.
  QString WriteText(const QString& name, const QString& text) {
    DocumentPtr d = app->Documents()->Add();
    d->Content()->SetText(text);
    EXPECT_TRUE(d->SaveAs({.FileName = Path(name)}));
    d->Close();
    return Path(name);
  }
  // Replaces whatever the file held. A failed ASSERT here ends only this helper, not the test that
  // called it. The bytes reach the disk when f is destroyed at the end.
  static void Touch(const QString& path, const QByteArray& bytes = "lock") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Hidden and system entries are included, so a forgotten lock or temporary copy shows up in the
  // comparison. The list comes sorted by name, and expected lists must be in that order.
  QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
  }
};

TEST(ZuMsWordUtilsPlain, OwnerFileCandidatesInWordsOrder) {
  // Three forms, in this order: the first two characters replaced by "~$" (Chapter gives ~$apter),
  // only the first replaced (~$hapter), and "~$" put before the whole name (~$Chapter).
  EXPECT_EQ(TZuMsWordUtils::GetPossibleOwnerFilePaths(QStringLiteral("/docs/Chapter.docx")),
            QStringList({QStringLiteral("/docs/~$apter.docx"), QStringLiteral("/docs/~$hapter.docx"),
                         QStringLiteral("/docs/~$Chapter.docx")}));
  // A base name of one character has no candidates at all, not even the form with "~$" in front.
  EXPECT_TRUE(TZuMsWordUtils::GetPossibleOwnerFilePaths(QStringLiteral("/docs/C")).isEmpty());
}

TEST(ZuMsWordUtilsPlain, ShowAllWindowsOptionFromWord2003ToWord2010) {
  // 11.0 and 14.0 are the ends of the supported range, both included; 10.0 and 15.0 lie just
  // outside it.
  const struct {
    float version;
    bool has;
  } cases[] = {{10.0f, false}, {11.0f, true}, {12.0f, true}, {14.0f, true}, {15.0f, false}, {16.0f, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(TZuMsWordUtils::IsWordVersionSupport_ShowAllWinInTaskBar_Option(c.version), c.has) << c.version;
    // The overload taking an application must agree with the one taking a number. One fixed
    // decimal turns 11.0f into "11.0", the form NewApp expects.
    EXPECT_EQ(TZuMsWordUtils::IsWordVersionSupport_ShowAllWinInTaskBar_Option(
                  NewApp(QString::number(c.version, 'f', 1))),
              c.has)
        << c.version;
  }
}

TEST(ZuMsWordUtilsPlain, OutlineLevelNames) {
  EXPECT_EQ(TZuMsWordUtils::GetOutlineLevelName(2), QStringLiteral("Heading 2"));
  // 9 is the last numbered heading; in Word's object model level 10 stands for body text, so it
  // must not become "Heading 10".
  EXPECT_EQ(TZuMsWordUtils::GetOutlineLevelName(9), QStringLiteral("Heading 9"));
  EXPECT_EQ(TZuMsWordUtils::GetOutlineLevelName(10), QStringLiteral("Body Text"));
}

TEST_F(ZuMsWordUtilsTest, OnlyAHiddenOwnerFileIsALock) {
  const QString doc = WriteText(QStringLiteral("Chapter.docx"), QStringLiteral("x"));
  // The second candidate form, so the search has to go past a first candidate that does not exist.
  const QString owner = Path(QStringLiteral("~$hapter.docx"));
  Touch(owner);
  // This platform has no hidden attribute: by default such a file is
  // somebody's own file, never a lock to delete.
  EXPECT_EQ(TZuMsWordUtils::HasOwnerFile(doc), QString());
  // The last argument asks for deletion. Even so the answer is False and the file stays, because
  // nothing marks it as hidden.
  EXPECT_FALSE(TZuMsWordUtils::CheckAndCleanAbnormalLockingFile(app, doc, true));
  EXPECT_TRUE(QFileInfo::exists(owner));

  // From here to the end of the test the same file counts as hidden; nothing on the disk has
  // changed.
  TOwnerFilesHidden hidden;
  EXPECT_EQ(TZuMsWordUtils::HasOwnerFile(doc), owner);
  // Open in this Word: the lock is Word's own.
  DocumentPtr d = app->Documents()->Open({.FileName = doc});
  EXPECT_FALSE(TZuMsWordUtils::CheckAndCleanAbnormalLockingFile(app, doc, true));
  EXPECT_TRUE(QFileInfo::exists(owner));
  // Closing the document is the only difference between the refusal above and the True answers
  // below.
  d->Close();
  // Not open: abnormal; reported, then cleaned.
  EXPECT_TRUE(TZuMsWordUtils::CheckAndCleanAbnormalLockingFile(app, doc, false));
  // With False as last argument the lock is only reported, so the file must still be there for the
  // next call to delete.
  EXPECT_TRUE(QFileInfo::exists(owner));
  EXPECT_TRUE(TZuMsWordUtils::CheckAndCleanAbnormalLockingFile(app, doc, true));
  EXPECT_FALSE(QFileInfo::exists(owner));
  // The whole folder is compared, to show that cleaning took the owner file and left the document.
  EXPECT_EQ(Entries(dir.path()), QStringList({QStringLiteral("Chapter.docx")}));
}

TEST_F(ZuMsWordUtilsTest, AnOwnerFileThatIsALinkOrAFolderIsNeverDeleted) {
  TOwnerFilesHidden hidden;
  const QString doc = WriteText(QStringLiteral("Chapter.docx"), QStringLiteral("x"));
  // The link's target lives in a second folder, so following the link would destroy a file that
  // has nothing to do with the document.
  QTemporaryDir elsewhere;
  const QString target = elsewhere.filePath(QStringLiteral("precious.txt"));
  Touch(target, "keep me");
  // The link bears the first candidate name and counts as hidden by that name. What is left to
  // stop the deletion is that it is not a regular file.
  ASSERT_TRUE(QFile::link(target, Path(QStringLiteral("~$apter.docx"))));
  EXPECT_FALSE(TZuMsWordUtils::CheckAndCleanAbnormalLockingFile(app, doc, true));
  // isSymLink() looks at the link itself, while exists() follows it; asking both the link and the
  // target shows that neither was removed.
  EXPECT_TRUE(QFileInfo(Path(QStringLiteral("~$apter.docx"))).isSymLink());
  EXPECT_TRUE(QFileInfo::exists(target));
  // Removes the link, not its target, and frees the name for the folder made next.
  QFile::remove(Path(QStringLiteral("~$apter.docx")));

  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("~$apter.docx")));
  EXPECT_FALSE(TZuMsWordUtils::CheckAndCleanAbnormalLockingFile(app, doc, true));
  EXPECT_TRUE(QFileInfo(Path(QStringLiteral("~$apter.docx"))).isDir());
}

TEST_F(ZuMsWordUtilsTest, ConvertingAMissingFileNamesItAndItsExtension) {
  const QString missing = Path(QStringLiteral("missing.docx"));
  // FAIL() records the failure and returns from the test; it does not throw an Exception, so the
  // handler below cannot mistake it for the expected one.
  try {
    TZuMsWordUtils::ConvertFile(missing, Path(QStringLiteral("out.rtf")), std::nullopt, app, false, QString(), false,
                                1, 0);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("File does NOT exist: ") + missing +
                               QStringLiteral("; File extension in context:.docx"));
  }
  // The failed call must leave nothing behind: no document open in Word, and no half-made out.rtf
  // in the folder.
  EXPECT_EQ(app->Documents()->Count(), 0);
  EXPECT_EQ(Entries(dir.path()), QStringList());
}

TEST_F(ZuMsWordUtilsTest, AnExistingFileIsNotCreatedAgain) {
  const QString existing = Path(QStringLiteral("existing.docx"));
  // The content is no valid document on purpose: were the file created again, or opened and saved,
  // the bytes compared below would differ.
  Touch(existing, "not a document");
  EXPECT_FALSE(TZuMsWordUtils::CreateEmptyDocFileInDisk(app, existing));
  QFile f(existing);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("not a document"));

  const QString fresh = Path(QStringLiteral("fresh.docx"));
  EXPECT_TRUE(TZuMsWordUtils::CreateEmptyDocFileInDisk(app, fresh));
  EXPECT_TRUE(QFileInfo(fresh).size() > 0);
  // The document made for the new file must be closed again, or it would stay in the user's Word.
  EXPECT_EQ(app->Documents()->Count(), 0);
}

TEST_F(ZuMsWordUtilsTest, AnOpenSourceIsConvertedThroughACopyThatGoesAfterwards) {
  QN_REQUIRE_TOOLS(wordtest::MissingSoffice());
  ApplicationPtr word = wordtest::ConvertingApplication();
  // This document is left open until the end, since converting a file that Word already has open
  // is the case tested here.
  DocumentPtr src = word->Documents()->Add();
  src->Content()->SetText(QStringLiteral("First line\rSecond line"));
  const QString srcPath = Path(QStringLiteral("open.docx"));
  ASSERT_TRUE(src->SaveAs({.FileName = srcPath}));
  // A folder of its own for the output, so the listing below holds the target and the foreign file
  // but not open.docx. A copy left behind would appear as a third entry.
  QTemporaryDir outDir;
  const QString target = outDir.filePath(QStringLiteral("out.rtf"));
  // Somebody's file under the name the copy would take first: it is not
  // written over (nor read by Word instead of the copy).
  const QString taken = MakeTempFileBaseName() + QStringLiteral(".docx");
  Touch(outDir.filePath(taken), "mine");
  // The copy goes beside the target, where the test can see it go.
  ASSERT_TRUE(TZuMsWordUtils::ConvertFile(srcPath, target, std::nullopt, word, false, QString(), true, 6, 0));
  EXPECT_EQ(Entries(outDir.path()), QStringList({QStringLiteral("out.rtf"), taken}));
  QFile mine(outDir.filePath(taken));
  ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
  EXPECT_EQ(mine.readAll(), QByteArray("mine"));
  EXPECT_EQ(word->Documents()->Count(), 1);  // the user's document stays open, untouched
  EXPECT_FALSE(src->IsClosed());
  wordtest::ExpectSameTextForLibreOffice(srcPath, target, QStringLiteral("Second line"));
}

TEST_F(ZuMsWordUtilsTest, AStaleOwnerFileIsCleanedBeforeConverting) {
  QN_REQUIRE_TOOLS(wordtest::MissingSoffice());
  TOwnerFilesHidden hidden;
  const QString srcPath = WriteText(QStringLiteral("Stale.docx"), QStringLiteral("Some text"));
  // The third candidate form, "~$" before the full name; the other lock tests use the two shorter
  // forms. WriteText has closed the document, so the lock counts as abnormal.
  const QString owner = Path(QStringLiteral("~$Stale.docx"));
  Touch(owner);
  const QString target = Path(QStringLiteral("stale.rtf"));
  // Without an application the call starts its own Word and quits it.
  ASSERT_TRUE(TZuMsWordUtils::ConvertFile(srcPath, target, QStringLiteral(".rtf"), nullptr, false, QString(), false));
  EXPECT_FALSE(QFileInfo::exists(owner));
  QString error;
  const QStringList texts = wordtest::libreoffice::Texts({target}, &error);
  // ASSERT, since texts[0] below may only be read when there is exactly one text.
  ASSERT_EQ(texts.size(), 1) << error.toStdString();
  EXPECT_TRUE(texts[0].contains(QStringLiteral("Some text")));
}

TEST_F(ZuMsWordUtilsTest, PlainTextOfAFile) {
  // Word separates paragraphs with "\r" and ends the last one with it too: two paragraphs are
  // written as "Alpha\rBeta" and read back with one more "\r". The last argument makes no
  // difference to this text.
  const QString path = WriteText(QStringLiteral("text.docx"), QStringLiteral("Alpha\rBeta"));
  EXPECT_EQ(TZuMsWordUtils::ExtractPlainTextFromWordFile(path, app, QString(), false), QStringLiteral("Alpha\rBeta\r"));
  EXPECT_EQ(TZuMsWordUtils::ExtractPlainTextFromWordFile(path, app, QString(), true), QStringLiteral("Alpha\rBeta\r"));
  EXPECT_EQ(app->Documents()->Count(), 0);
  try {
    // A missing file with another extension than the one above: the message has to end with the
    // extension of the file asked for, here ".odt".
    TZuMsWordUtils::ExtractPlainTextFromWordFile(Path(QStringLiteral("none.odt")), app, QString(), false);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Message().endsWith(QStringLiteral(": File Extension:.odt"))) << e.what();
  }
}

TEST_F(ZuMsWordUtilsTest, CopiedStylesAreSavedInTheDestinationFile) {
  QN_REQUIRE_TOOLS(wordtest::MissingPythonDocx());
  const QString destPath = Path(QStringLiteral("dest.docx"));
  wordtest::WriteSmallDocx(destPath, QStringLiteral("<w:p><w:r><w:t>Body</w:t></w:r></w:p>"));
  QString error;
  const QJsonArray before = wordtest::pythondocx::View(destPath, &error).value(QStringLiteral("styles")).toArray();
  // Shows that the small file lacks the style beforehand; otherwise finding it after the copy
  // would prove nothing.
  ASSERT_FALSE(before.contains(QStringLiteral("Heading 1"))) << error.toStdString();

  DocumentPtr src = app->Documents()->Add();
  ASSERT_TRUE(src->SaveAs({.FileName = Path(QStringLiteral("src.docx"))}));
  ASSERT_TRUE(TZuMsWordUtils::CopyStylesUsingOrganizerCopy(app, src, destPath));
  EXPECT_EQ(app->Documents()->Count(), 1);  // the destination is closed again
  // Read from the disk by python-docx, not through app, so the style is found only if the
  // destination was really saved.
  const QJsonArray after = wordtest::pythondocx::View(destPath, &error).value(QStringLiteral("styles")).toArray();
  EXPECT_TRUE(after.contains(QStringLiteral("Heading 1"))) << error.toStdString();
  // A destination Word cannot open answers False.
  EXPECT_FALSE(TZuMsWordUtils::CopyStylesUsingOrganizerCopy(app, src, Path(QStringLiteral("missing.docx"))));
}

TEST_F(ZuMsWordUtilsTest, HighlightingSelectsTheNthOccurrence) {
  DocumentPtr d = app->Documents()->Add();
  // Positions count from 0: "cat" is at 0, "Cat" at 4, "category" at 8 and the last "cat" at 17.
  // The starts in the table below are these.
  d->Content()->SetText(QStringLiteral("cat Cat category cat end"));
  d->Activate();
  const SelectionPtr sel = d->ActiveWindow()->Selection();
  // Each row asks for the second match. With both flags off that is 0, then 4; matching case skips
  // "Cat", giving 0, then 8; whole words also drop "category", giving 0, then 17.
  const struct {
    bool matchCase, wholeWord;
    int start;
  } cases[] = {
      {false, false, 4},   // "Cat"
      {true, false, 8},    // "cat" of "category"
      {true, true, 17},    // the last "cat"
      {false, true, 4},    // "Cat" again
  };
  // Each search starts with the previous match still selected, so it must count from the start of
  // the document. Counting on from the selection at 4 to 7, the second row would end at 17, not 8.
  for (const auto& c : cases) {
    EXPECT_TRUE(TZuMsWordUtils::HighlightTextInWordDoc(QStringLiteral("cat"), 2, app, d, c.matchCase, c.wholeWord));
    EXPECT_EQ(sel->Start(), c.start) << c.matchCase << c.wholeWord;
    // End is the position after the last character, so a three-letter match spans start to start +
    // 3.
    EXPECT_EQ(sel->End(), c.start + 3);
  }
  // Text not found, a null application and a null document all answer False rather than throw.
  EXPECT_FALSE(TZuMsWordUtils::HighlightTextInWordDoc(QStringLiteral("dog"), 1, app, d, false, false));
  EXPECT_FALSE(TZuMsWordUtils::HighlightTextInWordDoc(QStringLiteral("cat"), 1, nullptr, d, false, false));
  EXPECT_FALSE(TZuMsWordUtils::HighlightTextInWordDoc(QStringLiteral("cat"), 1, app, nullptr, false, false));
}

TEST_F(ZuMsWordUtilsTest, BibliographySourcesAreFoundByTag) {
  DocumentPtr d = app->Documents()->Add();
  const SourcesPtr sources = d->Bibliography()->Sources();
  sources->Add(SourceXml(QStringLiteral("Smi01"), QStringLiteral("first")));
  sources->Add(SourceXml(QStringLiteral("Doe02"), QStringLiteral("other")));
  sources->Add(SourceXml(QStringLiteral("Lee03"), QStringLiteral("last")));
  SourcePtr found;
  // First, middle and last source are all looked up, which catches a loop that misses either end
  // of the list.
  for (const char* tag : {"Smi01", "Doe02", "Lee03"}) {
    ASSERT_TRUE(TZuMsWordUtils::FindBibliographyItemByUid(app, d, QLatin1String(tag), found)) << tag;
    EXPECT_EQ(found->Tag(), QLatin1String(tag));
  }
  // found still holds Lee03 from the last round, so this must come before the failing search,
  // which sets it to null.
  EXPECT_TRUE(found->XML().contains(QStringLiteral("last")));
  EXPECT_FALSE(TZuMsWordUtils::FindBibliographyItemByUid(app, d, QStringLiteral("None"), found));
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(TZuMsWordUtils::Debug_LogBibliographyList(app, d), 3);
  // The document still has its three sources; the application's version 11.0 alone brings the
  // count to 0.
  EXPECT_EQ(TZuMsWordUtils::Debug_LogBibliographyList(NewApp(QStringLiteral("11.0")), d), 0);
}

TEST_F(ZuMsWordUtilsTest, TheInstallationInfoIsReadOnceWithTheComAddins) {
  // The info is static and outlives a test. It is cleared here in case an earlier test filled it,
  // and again at the end so that 14.0 does not reach later tests.
  TZuMsWordUtils::ResetInstallationInfo();
  ApplicationPtr word = NewApp(QStringLiteral("14.0"));
  word->RegisterComAddIn(QStringLiteral("Quillnest"), true);
  word->RegisterComAddIn(QStringLiteral("Other"), false);
  // The names must be appended: an entry already in the list stays in front.
  QStringList lines{QStringLiteral("kept")};
  TZuMsWordUtils::GetInstalledComAddinNames(word, lines);
  EXPECT_EQ(lines, QStringList({QStringLiteral("kept"), QStringLiteral("Quillnest (Connected=True)"),
                                QStringLiteral("Other (Connected=False)")}));

  // Without an application the answer can come only from the stored info, which is empty after the
  // reset. The same call succeeds below once the info has been read.
  EXPECT_THROW(TZuMsWordUtils::GetWordDocDefaultExt(nullptr, true), Exception);
  TZuMsWordUtils::InitWordInstallationInfo(word);
  EXPECT_TRUE(TZuMsWordUtils::IsWordInstallationInfoRead());
  EXPECT_EQ(TZuMsWordUtils::InstalledComAddins().size(), 2);
  EXPECT_EQ(TZuMsWordUtils::GetInstalledMsWordVersion(), 14.0f);
  EXPECT_TRUE(TZuMsWordUtils::IsInstalledWordSupport_ShowAllWinInTaskBar_Option());
  EXPECT_EQ(TZuMsWordUtils::GetWordDocDefaultExt(nullptr, true), QStringLiteral(".docx"));
  // Once: a second Word changes nothing.
  TZuMsWordUtils::InitWordInstallationInfo(NewApp(QStringLiteral("11.0")));
  EXPECT_EQ(TZuMsWordUtils::GetInstalledMsWordVersion(), 14.0f);
  EXPECT_EQ(TZuMsWordUtils::GetInstalledWordVersionName(), QStringLiteral("Word 2010"));
  TZuMsWordUtils::ResetInstallationInfo();
}

TEST_F(ZuMsWordUtilsTest, AStandaloneWordIsNeverTheSharedOne) {
  // Makes the fixture's application the process-wide one, the instance a standalone Word must not
  // hand out. It is cleared at the end because it is shared beyond this test.
  Application::SetProcessInstance(app);
  ApplicationPtr own = TZuMsWordUtils::CreateRealStandaloneWordApp();
  ASSERT_TRUE(own);
  EXPECT_NE(own, app);
  Application::SetProcessInstance(nullptr);
}

TEST_F(ZuMsWordUtilsTest, DocumentContentAndCounts) {
  DocumentPtr d = app->Documents()->Add();
  TZuMsWordUtils::SetDocumentContentAsPlainText(d, QStringLiteral("  one two three  "));
  EXPECT_EQ(TZuMsWordUtils::GetDocumentContentAsPlainText(d, true), QStringLiteral("one two three"));
  // The text is cut first and trimmed after: six characters are "  one ", which leaves "one".
  // Trimming first would have given "one tw".
  EXPECT_EQ(TZuMsWordUtils::GetDocumentContentByLength(d, 6, true), QStringLiteral("one"));
  EXPECT_EQ(TZuMsWordUtils::GetDocumentContentByLength(d, 6, false), QStringLiteral("  one "));
  TZuMsWordUtils::AppendBlankParagragh(d->Content());
  // The paragraph holding the text plus the blank one just added.
  EXPECT_EQ(d->Paragraphs()->Count(), 2);
  // Needed for the Saved() check below: the edits above would otherwise leave the document unsaved
  // whatever GetWordCount does.
  EXPECT_TRUE(TZuMsWordUtils::MarkWordDocAsSaved(d));
  EXPECT_EQ(TZuMsWordUtils::GetWordCount(d), 3);
  EXPECT_TRUE(d->Saved());  // reading the statistics left it saved
  // 3 + 3 + 5 letters without the spaces; counting the spaces must give more.
  EXPECT_EQ(TZuMsWordUtils::GetCharCount(d, false), 11);
  EXPECT_GT(TZuMsWordUtils::GetCharCount(d, true), 11);
  EXPECT_EQ(TZuMsWordUtils::GetPageCount(d), 1);

  TZuMsWordUtils::DisableAllPossibleWordDialogBoxes(app, false);
  EXPECT_EQ(app->DisplayAlerts(), 0);
  EXPECT_FALSE(app->Options()->WarnBeforeSavingPrintingSendingMarkup());
  EXPECT_FALSE(app->ScreenUpdating());
}

// Where the two classes differ, side by side; elsewhere they agree.
TEST_F(ZuMsWordUtilsTest, TheTwinsDifferOnlyWhereTheyShould) {
  ApplicationPtr w2013 = NewApp(QStringLiteral("15.0"));
  EXPECT_EQ(TMSWordHelper::GetWordReadableVersion(w2013), QStringLiteral("Unknown version"));
  EXPECT_EQ(TZuMsWordUtils::GetWordReadableVersion(w2013), QStringLiteral("Word 2013"));
  // A Word whose converter list has only ".odt": the helper knows the usual
  // types itself, this class asks the list only.
  auto listed = wordtest::MockApp(QStringLiteral("16.0"));
  // The converter is listed as "odt" without a dot while the extensions asked for have one, so the
  // comparison has to bridge that.
  ON_CALL(*listed, FileConverters())
      .WillByDefault(testing::Return(std::make_shared<wordtest::FixedConverters>(
          std::vector<wordtest::ConverterSpec>{{QStringLiteral("odt"), true, true, 23}})));
  // ".docx" and ".txt" show the difference; ".odt" is in the list and ".xyz" known to neither, so
  // there both classes agree.
  const struct {
    const char* ext;
    bool helper, utils;
  } types[] = {{".docx", true, false}, {".txt", true, false}, {".odt", true, true}, {".xyz", false, false}};
  for (const auto& t : types) {
    EXPECT_EQ(TMSWordHelper::CanWordOpenFileType(listed, QLatin1String(t.ext)), t.helper) << t.ext;
    EXPECT_EQ(TZuMsWordUtils::CanWordOpenFileType(listed, QLatin1String(t.ext)), t.utils) << t.ext;
    EXPECT_EQ(TZuMsWordUtils::CanWordSaveFileType(listed, QLatin1String(t.ext)), t.utils) << t.ext;
  }
  // A Word without documents is no error here.
  DocumentPtr found;
  EXPECT_FALSE(TZuMsWordUtils::IsDocumentOpened(app, Path(QStringLiteral("x.docx")), found));
  // One version below Word 2003, Word 2003 itself, and two above Word 2010, so both version
  // questions get a yes and a no. The twins are compared with each other, not with fixed answers.
  for (const char* v : {"9.0", "11.0", "15.0", "16.0"}) {
    ApplicationPtr w = NewApp(QLatin1String(v));
    EXPECT_EQ(TZuMsWordUtils::IsWord2003OrAbove(w), TMSWordHelper::IsWord2003OrAbove(w)) << v;
    EXPECT_EQ(TZuMsWordUtils::IsGreaterThanWord2010(w), TMSWordHelper::IsGreaterThanWord2010(w)) << v;
    EXPECT_EQ(TZuMsWordUtils::GetWordDocDefaultExt(w, false), TMSWordHelper::GetWordDocDefaultExt(w, false)) << v;
    EXPECT_EQ(TZuMsWordUtils::GetWordAPISaveAsFormat_ByCurrWordVer(w),
              TMSWordHelper::GetWordAPISaveAsFormat_ByCurrWordVer(w));
  }
  DocumentPtr d = app->Documents()->Add();
  d->Content()->SetText(QStringLiteral("one\rtwo"));
  EXPECT_EQ(TZuMsWordUtils::DocSectionsInfoToJSON(d), TMSWordHelper::DocSectionsInfoToJSON(d));
}

}  // namespace
