// The export of a branch to a folder on a real project file: numbering,
// names, what is left out, the files written byte for byte, the paths
// recorded for the index, and the index document.
#include "ExportTestSupport.h"
#include "ExportToFolderU.h"
#include "QnDocU.h"
#include "ZuFileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace exporttest;

namespace {

// Returns the permission bits with setuid, setgid and sticky included (07777), or -1 when stat
// fails. A missing file therefore fails a comparison with 0644 instead of passing by accident.
int Mode(const QString& aPath) {
  struct stat st {};
  if (::stat(QFile::encodeName(aPath).constData(), &st) != 0) return -1;
  return int(st.st_mode & 07777);
}

// The members depend on their order. Target's initialiser calls P.Path, so P must stay declared
// before it. The exporter gets a fake index exporter, which keeps Word out of these tests.
class ExportToFolder : public ::testing::Test {
protected:
  // Every document from aDoc down that has a file: the file holds exactly
  // the stored content and is readable by all, executable by none.
  void ExpectDocFile(TQnDoc* aDoc) {
    // A document with no recorded path is passed over without a failure. This walk alone therefore
    // does not prove that a file was written, and the tests pair it with a check of ListTree.
    if (!aDoc->LastExportedFile().isEmpty()) {
      EXPECT_TRUE(qntest::ReadFile(aDoc->LastExportedFile()) == P.StoredContent(aDoc)) << aDoc->Title().toStdString();
      EXPECT_EQ(Mode(aDoc->LastExportedFile()), 0644) << aDoc->Title().toStdString();
    }
    for (TQnDoc* c = aDoc->FirstChild(); c; c = c->NextSibling()) ExpectDocFile(c);
  }
  // The false passed to PerformExport leaves the index out, so the folder listings of tests that
  // use this helper hold no _Index.docx.
  bool Export(TQnDoc* aBranch, bool aVisibleOnly = false) {
    Options = P.Options(aBranch, Target, aVisibleOnly);
    return Exporter.PerformExport(Options, false);
  }

  TExportProject P;
  // This is a path and not yet a folder. AFolderThatCannotBeMadeIsReported relies on that when it
  // writes a plain file at this very place.
  QString Target = P.Path(QStringLiteral("out"));
  TExportToFolder Exporter{std::make_unique<TFakeIndexExporter>()};
  TQnExportOptions Options;
};

TEST_F(ExportToFolder, TwelveChildrenTakeTwoDigitsAndAChildFolderItsOwnCount) {
  TQnDoc* book = P.AddFolder(P.Drafts(), QStringLiteral("Book"));
  TQnDoc* part = nullptr;
  for (int i = 1; i <= 12; ++i) {
    // The fifth entry is a folder, so both rules show in one tree: twelve siblings need two digits
    // (05), while the three scenes inside are counted afresh and need one digit (1 to 3).
    if (i == 5) {
      part = P.AddFolder(book, QStringLiteral("Part Five"));
      for (const char* t : {"Scene A", "Scene B", "Scene C"}) P.AddDoc(part, QString::fromLatin1(t));
    } else {
      P.AddDoc(book, QStringLiteral("Chapter %1").arg(i));
    }
  }
  ASSERT_TRUE(Export(book));
  QStringList expected;
  // The arg call pads to two digits with zeros, so i = 3 gives "03 - Chapter 3.docx". The folder's
  // own entries are appended afterwards, out of order, which is why the list is sorted before the
  // comparison.
  for (int i = 1; i <= 12; ++i)
    if (i != 5) expected << QStringLiteral("%1 - Chapter %2.docx").arg(i, 2, 10, QLatin1Char('0')).arg(i);
  // A trailing slash marks a folder in what ListTree returns.
  expected << "05 - Part Five/" << "05 - Part Five/1 - Scene A.docx" << "05 - Part Five/2 - Scene B.docx"
           << "05 - Part Five/3 - Scene C.docx";
  expected.sort();
  EXPECT_EQ(ListTree(Target), expected);
  ExpectDocFile(book);
  EXPECT_EQ(part->FirstChild()->LastExportedFile(), Target + "/05 - Part Five/1 - Scene A.docx");
  // A successful export shows no message box.
  EXPECT_TRUE(P.Boxes().isEmpty()) << P.Boxes().join('\n').toStdString();
}

TEST_F(ExportToFolder, ADocumentAsTheBranchIsNumberZeroBeforeItsChildren) {
  TQnDoc* chapter = P.AddDoc(P.Drafts(), QStringLiteral("Chapter"));
  for (const char* t : {"One", "Two", "Three"}) P.AddDoc(chapter, QString::fromLatin1(t));
  ASSERT_TRUE(Export(chapter));
  // The branch document takes 0 and its children count from 1. All four files lie directly in the
  // target, with no sub-folder for the branch.
  EXPECT_EQ(ListTree(Target),
            (QStringList{"0 - Chapter.docx", "1 - One.docx", "2 - Two.docx", "3 - Three.docx"}));
  EXPECT_EQ(chapter->LastExportedFile(), Target + "/0 - Chapter.docx");
  ExpectDocFile(chapter);
}

TEST_F(ExportToFolder, ADocumentWithChildrenIsAFileAndASubFolder) {
  TQnDoc* book = P.AddFolder(P.Drafts(), QStringLiteral("Book"));
  TQnDoc* chapter = P.AddDoc(book, QStringLiteral("Chapter"));
  P.AddDoc(chapter, QStringLiteral("Scene"));
  P.AddDoc(book, QStringLiteral("Epilogue"));
  ASSERT_TRUE(Export(book));
  // The file and the sub-folder of Chapter share the number 1, so Epilogue is 2 and not 3. The
  // extension belongs to the file alone. "1 - Chapter.docx" sorts before "1 - Chapter/" because a
  // dot comes before a slash in character order.
  EXPECT_EQ(ListTree(Target), (QStringList{"1 - Chapter.docx", "1 - Chapter/", "1 - Chapter/1 - Scene.docx",
                                           "2 - Epilogue.docx"}));
  ExpectDocFile(book);
}

TEST_F(ExportToFolder, NumberedNamesAreValidFileNames) {
  struct Case {
    QString Title;
    int Number, Width;
    QString Expected;
  };
  // Width is the least number of digits: 3 at width 2 gives "03", and 7 at width 3 gives "007".
  // The empty title ends as "9 -" without the blank after the dash, so the trimming reaches past
  // the title itself.
  const Case cases[] = {
      {"Act 1/Scene 2", 3, 2, "03 - Act 1 Scene 2"},
      {"Time: 9:00", 1, 1, "1 - Time  9 00"},  // each character becomes a blank
      {"a//b", 12, 2, "12 - a b"},  // one blank for a run of invalid characters
      {"Padded  ", 7, 3, "007 - Padded"},
      {"Why?", 4, 1, "4 - Why"},  // trimmed after the replacement
      {"<\"x\">|*", 2, 1, "2 - x"},
      {"", 9, 1, "9 -"},
  };
  for (const Case& c : cases) {
    // The document belongs to no project. The name is made from the title, the number and the
    // width alone, and the function is static, so no exporter is needed.
    TQnDoc doc(nullptr);
    doc.SetTitle(c.Title);
    EXPECT_EQ(TExportToFolder::MakeNumberedName(&doc, c.Number, c.Width), c.Expected) << c.Title.toStdString();
  }
}

TEST_F(ExportToFolder, SlashAndColonInATitleBecomeBlanksOnDisk) {
  TQnDoc* book = P.AddFolder(P.Drafts(), QStringLiteral("Book"));
  P.AddDoc(book, QStringLiteral("Either/Or: A Fragment"));
  TQnDoc* folder = P.AddFolder(book, QStringLiteral("Notes: 1/2"));
  P.AddDoc(folder, QStringLiteral("Inside"));
  ASSERT_TRUE(Export(book));
  // The slash in "Either/Or" gives one blank. The colon gives another beside the blank that
  // already follows it, hence two blanks before "A Fragment". A slash kept in a title would act as
  // a path separator and start a new folder level. Folder names go through the same replacement.
  EXPECT_EQ(ListTree(Target), (QStringList{"1 - Either Or  A Fragment.docx", "2 - Notes  1 2/",
                                           "2 - Notes  1 2/1 - Inside.docx"}));
  ExpectDocFile(book);
}

TEST_F(ExportToFolder, EmptyFoldersTakeNoNumberAndDocumentsWithoutContentDo) {
  TQnDoc* book = P.AddFolder(P.Drafts(), QStringLiteral("Book"));
  P.AddDoc(book, QStringLiteral("First"));
  P.AddFolder(book, QStringLiteral("Empty"));
  P.AddDoc(book, QStringLiteral("Second"));
  // A null QByteArray stands for a document without stored content. The next test passes an empty
  // but non-null array, which counts as content.
  TQnDoc* blank = P.AddDoc(book, QStringLiteral("Never Saved"), QByteArray());
  P.AddDoc(book, QStringLiteral("Third"));
  // Plants a path from some earlier export, so that the check below can tell a cleared path from
  // one that was never set.
  blank->SetLastExportedFile(QStringLiteral("/elsewhere/old.docx"));
  ASSERT_TRUE(Export(book));
  // First is 1, the empty folder takes nothing, Second is 2, the document without content uses up
  // 3 without a file, and Third is 4.
  EXPECT_EQ(ListTree(Target), (QStringList{"1 - First.docx", "2 - Second.docx", "4 - Third.docx"}));
  EXPECT_TRUE(blank->LastExportedFile().isEmpty()) << "a path of an earlier export is not kept";
  ExpectDocFile(book);
}

TEST_F(ExportToFolder, AnEmptyStoredContentIsAnEmptyFile) {
  TQnDoc* book = P.AddFolder(P.Drafts(), QStringLiteral("Book"));
  TQnDoc* empty = P.AddDoc(book, QStringLiteral("Empty Notes"), QByteArray(""), QStringLiteral(".txt"));
  P.AddDoc(book, QStringLiteral("After"));
  // Checks the premise: zero bytes are stored as content here. Without it the document would be
  // the case of the test before, and no file would be expected.
  ASSERT_TRUE(P.Db->DocHasContentInDb(empty->DocId()));
  ASSERT_TRUE(Export(book));
  EXPECT_EQ(ListTree(Target), (QStringList{"1 - Empty Notes.txt", "2 - After.docx"}));
  EXPECT_EQ(QFileInfo(Target + "/1 - Empty Notes.txt").size(), 0);
}

TEST_F(ExportToFolder, VisibleOnlyLeavesOutWhatTheFilterHides) {
  TQnDoc* book = P.AddFolder(P.Drafts(), QStringLiteral("Book"));
  P.AddDoc(book, QStringLiteral("Shown"));
  P.AddDoc(book, QStringLiteral("Hidden"))->SetIsVisible(false);
  TQnDoc* part = P.AddFolder(book, QStringLiteral("Part"));
  P.AddDoc(part, QStringLiteral("X"));
  P.AddDoc(part, QStringLiteral("Y"))->SetIsVisible(false);
  P.AddDoc(part, QStringLiteral("Z"));
  TQnDoc* allHidden = P.AddFolder(book, QStringLiteral("All Hidden"));
  P.AddDoc(allHidden, QStringLiteral("Gone"))->SetIsVisible(false);
  P.AddDoc(book, QStringLiteral("Last"));

  ASSERT_TRUE(Export(book, true));
  // The numbers run over what is exported and leave no gaps. Hidden takes none, so Part is 2, and
  // inside it Z moves up from 3 to 2. All Hidden has no visible document left, so it counts as
  // empty and Last becomes 3.
  EXPECT_EQ(ListTree(Target), (QStringList{"1 - Shown.docx", "2 - Part/", "2 - Part/1 - X.docx",
                                           "2 - Part/2 - Z.docx", "3 - Last.docx"}));
  ExpectDocFile(book);

  // The second run gives other numbers, such as "3 - Part" in place of "2 - Part". Without this
  // removal the files of the first run would stay beside the new ones and spoil the listing.
  QDir(Target).removeRecursively();
  ASSERT_TRUE(Export(book, false));
  EXPECT_EQ(ListTree(Target),
            (QStringList{"1 - Shown.docx", "2 - Hidden.docx", "3 - Part/", "3 - Part/1 - X.docx",
                         "3 - Part/2 - Y.docx", "3 - Part/3 - Z.docx", "4 - All Hidden/",
                         "4 - All Hidden/1 - Gone.docx", "5 - Last.docx"}));
}

TEST_F(ExportToFolder, TheWholeProjectNumbersTheFoldersThatHoldSomething) {
  P.AddDoc(P.Drafts(), QStringLiteral("Draft"));
  TQnDoc* notes = P.Prj->RootDoc()->FindChildByType(TQnDocType::dtNotesFolder, false);
  P.AddDoc(notes, QStringLiteral("Note"));
  ASSERT_TRUE(Export(P.Prj->RootDoc(), true));
  // The project root adds no folder level of its own: its children land directly in the target.
  // Drafts and Notes are 1 and 2 because top folders that hold nothing take no number.
  EXPECT_EQ(ListTree(Target), (QStringList{"1 - Drafts Folder/", "1 - Drafts Folder/1 - Draft.docx",
                                           "2 - Notes Folder/", "2 - Notes Folder/1 - Note.docx"}));
}

TEST_F(ExportToFolder, ALongTitleKeepsItsExtensionAndFitsAFileName) {
  TQnDoc* book = P.AddFolder(P.Drafts(), QStringLiteral("Book"));
  // 300 bytes of UTF-8 each, in characters of two, three and four bytes.
  const QStringList titles = {QString(150, QChar(0x00fc)), QString(100, QChar(0x20ac)),
                              QString::fromUtf8("\xf0\x9f\x98\x80").repeated(75)};
  for (const QString& t : titles) {
    // Guards the premise of the limits below. 150 times 2, 100 times 3 and 75 times 4 bytes all
    // make 300, well over the 255 bytes that a file name may have.
    ASSERT_EQ(t.toUtf8().size(), 300);
    P.AddDoc(book, t);
  }
  ASSERT_TRUE(Export(book));
  const QStringList names = QDir(Target).entryList(QDir::Files);
  ASSERT_EQ(names.size(), 3);
  for (TQnDoc* d = book->FirstChild(); d; d = d->NextSibling()) {
    const QString name = QFileInfo(d->LastExportedFile()).fileName();
    EXPECT_TRUE(name.endsWith(".docx")) << name.toStdString();
    EXPECT_LE(name.toUtf8().size(), 255);
    // The prefix "1 - " takes 4 bytes and ".docx" takes 5, which leaves 246 for the title. That is
    // exactly 123 characters of two bytes or 82 of three. Four-byte characters fit 61 times, 244
    // bytes, so that name has 253 bytes. A cut at a character boundary thus loses at most 3.
    EXPECT_GE(name.toUtf8().size(), 255 - 3) << "cut no more than a character";
    // Idx counts from 0 and the exported numbers from 1. The two match here because all three
    // siblings are documents that take a number.
    EXPECT_TRUE(name.startsWith(QStringLiteral("%1 - ").arg(d->Idx() + 1)));
    // The four-byte character is a surrogate pair in a QString. A cut between its halves could not
    // be encoded, would come back as a replacement character, and would make this comparison fail.
    EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name) << "cut at a character boundary";
  }
  ExpectDocFile(book);
}

TEST_F(ExportToFolder, FilesAreReplacedWholeAndNeverExecutable) {
  TQnDoc* book = P.AddFolder(P.Drafts(), QStringLiteral("Book"));
  P.AddDoc(book, QStringLiteral("Script"), QByteArray("#!/bin/sh\necho hi\n"), QStringLiteral(".sh"));
  qntest::WriteFile(Target + "/1 - Script.sh", "old");
  // Gives the old file execute bits, so that the mode check below shows they are not carried over
  // to the file that replaces it.
  QFile::setPermissions(Target + "/1 - Script.sh", QFile::permissions(Target + "/1 - Script.sh") |
                                                       QFileDevice::ExeOwner | QFileDevice::ExeGroup);
  // With a mask of 0 nothing is taken from the mode a file is created with. The 0644 below must
  // therefore come from the export itself and not from the environment.
  const mode_t mask = ::umask(0);  // a umask that would let everyone write
  ASSERT_TRUE(Export(book));
  ::umask(mask);
  EXPECT_EQ(qntest::ReadFile(Target + "/1 - Script.sh"), "#!/bin/sh\necho hi\n");
  EXPECT_EQ(Mode(Target + "/1 - Script.sh"), 0644);
  EXPECT_EQ(ListTree(Target), QStringList{"1 - Script.sh"}) << "no temporary file left";
}

// A project file whose content read breaks off after part of the bytes.
class TBreakingContentDb : public TDocsDb {
public:
  // As long as this is -1, reads of documents with other ids go to the base class. The test sets
  // it after AddDoc, when the id is known.
  qint64 BreakAt = -1;
  bool ReadDocContentToStream(qint64 aDocId, QIODevice& aStream) override {
    if (aDocId != BreakAt) return TDocsDb::ReadDocContentToStream(aDocId, aStream);
    // Some bytes reach the stream before the exception. An export that wrote straight into the
    // target file would leave "partial" there in place of the old version.
    aStream.write("partial");
    throw EInOutError(QStringLiteral("No space left on device"));
  }
};

TEST(ExportToFolderFailures, AWriteThatBreaksOffKeepsTheOldFileAndStops) {
  // The test keeps its own pointer of the derived type, so that it can still set BreakAt after
  // handing the database to the project.
  auto db = std::make_shared<TBreakingContentDb>();
  TExportProject p(db);
  const QString target = p.Path(QStringLiteral("out"));
  TQnDoc* book = p.AddFolder(p.Drafts(), QStringLiteral("Book"));
  p.AddDoc(book, QStringLiteral("Fine"));
  db->BreakAt = p.AddDoc(book, QStringLiteral("Broken"))->DocId();
  TQnDoc* after = p.AddDoc(book, QStringLiteral("After"));
  qntest::WriteFile(target + "/2 - Broken.docx", "old version");

  TExportToFolder exporter(std::make_unique<TFakeIndexExporter>());
  TQnExportOptions o = p.Options(book, target);
  // The exception from the read does not come out of this call. It turns into a false and a
  // message box that names the target file and the reason.
  EXPECT_FALSE(exporter.ExportDocAndChildren(book, target, true, o));
  EXPECT_EQ(qntest::ReadFile(target + "/2 - Broken.docx"), "old version");
  EXPECT_EQ(ListTree(target), (QStringList{"1 - Fine.docx", "2 - Broken.docx"}))
      << "no temporary file, nothing after the failure";
  // After is the next sibling of the broken document. Its empty path shows that the walk stopped
  // there and did not go on with the rest.
  EXPECT_TRUE(after->LastExportedFile().isEmpty());
  ASSERT_EQ(p.Boxes().size(), 1);
  EXPECT_TRUE(p.Boxes()[0].contains(target + "/2 - Broken.docx")) << p.Boxes()[0].toStdString();
  EXPECT_TRUE(p.Boxes()[0].contains("No space left on device"));
}

TEST_F(ExportToFolder, AFolderInTheWayOfAFileStopsTheExport) {
  TQnDoc* book = P.AddFolder(P.Drafts(), QStringLiteral("Book"));
  P.AddDoc(book, QStringLiteral("A"));
  P.AddDoc(book, QStringLiteral("B"));
  // A folder already has the name that the first document needs, so its file cannot be put there.
  QDir().mkpath(Target + "/1 - A.docx");
  EXPECT_FALSE(Export(book));
  // B is missing as well, although nothing blocks it: the first failure ends the export.
  EXPECT_EQ(ListTree(Target), QStringList{"1 - A.docx/"});
  ASSERT_EQ(P.Boxes().size(), 1);
}

TEST_F(ExportToFolder, AFolderThatCannotBeMadeIsReported) {
  TQnDoc* book = P.AddFolder(P.Drafts(), QStringLiteral("Book"));
  P.AddDoc(book, QStringLiteral("A"));
  // The target path itself is a plain file, so no folder can be made there and the export fails
  // before any document is written.
  qntest::WriteFile(Target, "a file, not a folder");
  EXPECT_FALSE(Export(book));
  EXPECT_EQ(P.Boxes(), QStringList{QStringLiteral("Error creating folder \"%1\"!").arg(Target)});
}

TEST_F(ExportToFolder, TheIndexIsMovedToUnderscoreIndexWithTheRecordedLinks) {
  auto fake = std::make_unique<TFakeIndexExporter>();
  // The exporter takes over the fake, so a plain pointer is kept to look into it. It is valid only
  // as long as the exporter lives.
  TFakeIndexExporter* index = fake.get();
  TExportToFolder exporter(std::move(fake));
  QStringList progress;
  exporter.OnShowProgress = [&](const QString& aText) { progress << aText; };
  TQnDoc* book = P.AddFolder(P.Drafts(), QStringLiteral("Book"));
  P.AddDoc(book, QStringLiteral("A"));
  P.AddDoc(P.AddFolder(book, QStringLiteral("F")), QStringLiteral("B"));
  TQnExportOptions o = P.Options(book, Target);

  ASSERT_TRUE(exporter.PerformExport(o, true));
  EXPECT_EQ(index->Calls, 1);
  // The fake notes the links while it runs. Full paths here mean that the documents were written
  // and their paths recorded before the index was asked for.
  EXPECT_EQ(index->SeenLinks, (QStringList{"A=" + Target + "/1 - A.docx", "B=" + Target + "/2 - F/1 - B.docx"}));
  EXPECT_EQ(qntest::ReadFile(Target + "/_Index.docx"), "INDEX");
  // The index is moved and not copied: the file the index exporter produced is gone from its first
  // place.
  EXPECT_FALSE(QFile::exists(index->Produced));
  EXPECT_EQ(Mode(Target + "/_Index.docx"), 0644);
  // Progress names each document's target file in export order, and the index text comes last.
  EXPECT_EQ(progress, (QStringList{Target + "/1 - A.docx", Target + "/2 - F/1 - B.docx", "Generating Index File..."}));

  // Again: the older index is replaced.
  index->Content = "SECOND";
  // The second run also overwrites the documents, and still no box appears. The question about a
  // folder that holds files is put by CheckTarget, not by PerformExport.
  ASSERT_TRUE(exporter.PerformExport(o, true));
  EXPECT_EQ(qntest::ReadFile(Target + "/_Index.docx"), "SECOND");
  EXPECT_TRUE(P.Boxes().isEmpty());
}

TEST_F(ExportToFolder, IndexFailuresAreReported) {
  auto fake = std::make_unique<TFakeIndexExporter>();
  TFakeIndexExporter* index = fake.get();
  TExportToFolder exporter(std::move(fake));
  TQnDoc* book = P.AddFolder(P.Drafts(), QStringLiteral("Book"));
  P.AddDoc(book, QStringLiteral("A"));
  TQnExportOptions o = P.Options(book, Target);

  // The exporter fails.
  index->Succeed = false;
  // An index exporter that answers false makes the whole export false, although the documents are
  // written. It adds no box, which the exact list after the next step confirms.
  EXPECT_FALSE(exporter.PerformExport(o, true));
  EXPECT_FALSE(QFile::exists(Target + "/_Index.docx"));

  // An old index that cannot be deleted (a folder in its place).
  index->Succeed = true;
  // With a file inside, the folder cannot be deleted as if it were the old index file.
  qntest::WriteFile(Target + "/_Index.docx/keep", "x");
  EXPECT_FALSE(exporter.PerformExport(o, true));
  EXPECT_EQ(P.Boxes(), QStringList{"Error overwriting index file!"});
  QDir(Target + "/_Index.docx").removeRecursively();

  // The folder export failed: no index is made at all.
  const int calls = index->Calls;
  // Puts a folder in the place of the first document, so that the third run fails before it gets
  // to the index. The call count is taken beforehand because the earlier runs have already used
  // the fake.
  QFile::remove(Target + "/1 - A.docx");
  QDir().mkpath(Target + "/1 - A.docx");
  EXPECT_FALSE(exporter.PerformExport(o, true));
  EXPECT_EQ(index->Calls, calls);
}

TEST_F(ExportToFolder, AnIndexThatCannotBeMovedRaises) {
  qntest::PermissionBitsBind bind;
  // A privileged user can write into a folder in spite of its permission bits. The move would then
  // succeed and the test would prove nothing.
  if (!bind.Active()) GTEST_SKIP() << "permission bits cannot be made binding here";
  auto fake = std::make_unique<TFakeIndexExporter>();
  TFakeIndexExporter* index = fake.get();
  TExportToFolder exporter(std::move(fake));
  TQnDoc* book = P.AddFolder(P.Drafts(), QStringLiteral("Book"));
  // Book has no documents, so the folder export has nothing to write into the locked target. The
  // move of the index is then the step that fails.
  TQnExportOptions o = P.Options(book, Target);
  QDir().mkpath(Target);
  QFile::setPermissions(Target, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  try {
    // This failure leaves PerformExport as an exception, unlike an old index that cannot be
    // deleted, which gives a box and false.
    exporter.PerformExport(o, true);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("Error moving to \"%1/_Index.docx\" from temporary file \"%2\"")
                               .arg(Target, index->Produced));
  }
  QFile::setPermissions(Target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ExportToFolder, CheckTargetAsksBeforeWritingIntoAFolderThatHoldsFiles) {
  EXPECT_EQ(Exporter.CheckTarget(QStringLiteral("  ")), TExportTargetCheck::InvalidPath);
  EXPECT_EQ(Exporter.CheckTarget(Target + "/a*b"), TExportTargetCheck::InvalidPath);
  // QStringList{2, text} is the constructor with a count: two equal entries, one for the blank
  // path and one for the asterisk.
  EXPECT_EQ(P.Boxes(), (QStringList{2, "File path is empty, or it contains invalid characters /*?<>|\""}));

  const QString fresh = Target + "/new/deeper";
  // Blanks and quotes around the path are taken off before it is judged, so a quoted path pasted
  // by the user is accepted.
  EXPECT_EQ(Exporter.CheckTarget(QStringLiteral(" \"%1\" ").arg(fresh)), TExportTargetCheck::Ok);
  EXPECT_TRUE(IsExistingFolder(fresh)) << "made with its parents";
  EXPECT_EQ(P.Boxes().size(), 2) << "an empty folder needs no confirmation";

  qntest::WriteFile(fresh + "/x.txt", "x");
  // The answers are used in order: the first check gets No and is refused, the second gets Yes and
  // passes.
  P.MsgBoxes->Answer({IDNO, IDYES});
  EXPECT_EQ(Exporter.CheckTarget(fresh), TExportTargetCheck::Refused);
  EXPECT_EQ(Exporter.CheckTarget(fresh + "/"), TExportTargetCheck::Ok);
  // Both questions show the same text, although the second path was given with a trailing slash:
  // it is removed before the message is built. The first two boxes are the invalid paths from
  // above.
  EXPECT_EQ(P.Boxes().mid(2), (QStringList{2, "Warning!\nTarget folder \"" + fresh + "\" is not empty! Confirm to "
                                                "overwrite it?"}));

  qntest::WriteFile(P.Path("plain"), "x");
  // The path is well formed but taken by a file, so the result is CreateFailed and not
  // InvalidPath.
  EXPECT_EQ(Exporter.CheckTarget(P.Path("plain")), TExportTargetCheck::CreateFailed);
  EXPECT_EQ(P.Boxes().last(), QStringLiteral("Error creating folder \"%1\"!").arg(P.Path("plain")));
}

TEST_F(ExportToFolder, OptionsRoundTripThroughTheProjectFile) {
  TExportToFolderOptions o = TExportToFolderOptions::Read(*P.Db);
  EXPECT_TRUE(o.Target.isEmpty());
  EXPECT_TRUE(o.GenIndex) << "true when the project has none";
  o.Target = QStringLiteral("/some/where");
  // False differs from the default of true, so reading false back proves that the value was
  // stored.
  o.GenIndex = false;
  o.Save(*P.Db);
  EXPECT_EQ(P.Db->ReadProjectStrOption("TfraExportToFolder.Target"), "/some/where");
  EXPECT_TRUE(P.Db->ProjectOptionExists("TfraExportToFolder.GenIndex"));
  const TExportToFolderOptions back = TExportToFolderOptions::Read(*P.Db);
  EXPECT_EQ(back.Target, "/some/where");
  EXPECT_FALSE(back.GenIndex);
}

TEST(IndexExporterFactory, TheBaseAnswersFalseAndAFactoryPlugsIn) {
  TQnExportOptions o;
  EXPECT_FALSE(NewIndexExporter()->DoExport(o));
  // The factory is shared by the whole program. The old one is kept and put back, or later tests
  // would get the fake.
  auto previous = SetIndexExporterFactory([] { return std::make_unique<TFakeIndexExporter>(); });
  // The exporter dies at the end of this statement, so the pointer is compared with null and not
  // kept.
  EXPECT_NE(dynamic_cast<TFakeIndexExporter*>(NewIndexExporter().get()), nullptr);
  SetIndexExporterFactory(previous);
  EXPECT_EQ(dynamic_cast<TFakeIndexExporter*>(NewIndexExporter().get()), nullptr);
}

}  // namespace
