// The converter seam without LibreOffice: fake converter programs written
// by the tests stand in for soffice, so time-outs, silent failures, the
// argument list, the private folders and the round trip through the
// document API are checked on every machine. The real LibreOffice is
// exercised in ConverterInterop_test.cpp.
#include "Converter.h"
#include "FileConvertersImpl.h"
#include "Fixtures.h"
#include "LibreOfficeConverter.h"
#include "WordApi.h"
#include "ZuFileUtils.h"
#include "clock/Clock.h"
#include "process/ProcFs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace word;

namespace {

// A converter program: answers --version, records its arguments and the mode
// of the folder holding its input, then runs body with $in, $outdir and $ext
// (the filter's extension) set.
QString WriteFake(const QString& dir, const QString& name, const QString& body) {
  // The body must be complete before it is passed in: the folder is filled into the fixed part
  // alone, and a "%1" left in the body would reach the shell as it stands.
  const QString path = QDir(dir).filePath(name);
  // The --version answer exits before anything is recorded, so args.txt always describes the last
  // conversion and not a probe. Arguments are written one per line. The input is whatever comes
  // last, and the extension is the filter up to its first colon: "docx:MS Word 2007 XML" gives
  // "docx". The folder's mode has to be noted while the program runs, because the folder is gone
  // afterwards.
  const QString script = QStringLiteral(
                             "#!/bin/sh\n"
                             "for a in \"$@\"; do [ \"$a\" = --version ] && { echo 'FakeOffice 1.0'; exit 0; }; done\n"
                             "printf '%s\\n' \"$@\" > '%1/args.txt'\n"
                             "prev=; filter=; outdir=; in=\n"
                             "for a in \"$@\"; do\n"
                             "  case \"$prev\" in --convert-to) filter=\"$a\";; --outdir) outdir=\"$a\";; esac\n"
                             "  prev=\"$a\"; in=\"$a\"\n"
                             "done\n"
                             "ext=\"${filter%%:*}\"\n"
                             "stat -c %a \"$(dirname \"$in\")\" > '%1/mode.txt'\n")
                             .arg(dir) +
                         body + QLatin1Char('\n');
  qntest::WriteFile(path, script.toUtf8());
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return path;
}

// A working fake: a .docx is asked for, it hands out docxSource; any other
// format gets a copy of its input.
QString WriteCopyingFake(const QString& dir, const QString& docxSource) {
  // Opening a file asks for docx and so gets the prepared document, whatever the input holds.
  // Saving gets back the .docx that was handed in, under the new extension, so a saved "RTF" here
  // starts with "PK".
  return WriteFake(dir, QStringLiteral("fake-soffice"),
                   QStringLiteral("if [ \"$ext\" = docx ]; then cp '%1' \"$outdir/in.docx\"; "
                                  "else cp \"$in\" \"$outdir/in.$ext\"; fi")
                       .arg(docxSource));
}

// Fails the test when f raises nothing and then returns -1, so the caller's comparison fails as
// well. The message is filled in only when a WordError was caught; exceptions of other types pass
// through to gtest.
WordError::Kind KindOf(const std::function<void()>& f, QString* message = nullptr) {
  try {
    f();
  } catch (const WordError& e) {
    if (message) *message = e.Message();
    return e.kind();
  }
  ADD_FAILURE() << "no WordError raised";
  return WordError::Kind(-1);
}

// Temporary folders the converter leaves in the temporary folder.
QStringList Leftovers() {
  // Looks in the shared temporary folder and not in the test's own, since that is where the
  // converter works. Hidden folders are included so that none is overlooked.
  return QDir(GetTempFolderPath()).entryList({QStringLiteral("qn-convert-*"), QStringLiteral("qn-save-*")},
                                             QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Jumps an hour ahead once the gate file exists: the converter's time-out
// passes exactly when the slow program has started its child, with no test
// waiting for real time to pass.
class GateClock : public qn::IClock {
public:
  explicit GateClock(QString gate) : FGate(std::move(gate)) {}
  // Goes from 1000 to 3601000 once the gate exists, a step of 3600000 ms. That is far beyond the
  // 1000 ms limit the test sets, so the very next look at the clock finds the time used up.
  qint64 MonotonicMs() const override { return QFileInfo::exists(FGate) ? 3600000 + 1000 : 1000; }
  QDateTime Now() const override { return QDateTime::currentDateTimeUtc(); }
  // Returns at once, so code that waits through this clock goes straight on to its next check.
  void SleepMs(qint64) override {}

private:
  QString FGate;
};

class ConverterTest : public ::testing::Test {
protected:
  QString Path(const QString& name) const { return dir.filePath(name); }
  // The time-out is only shortened by the test that needs it to pass; the default leaves ample
  // room for the fake programs, which finish at once. The program "-" turns the converter off.
  ApplicationPtr AppWith(const QString& program, int timeoutMs = 120000) {
    ApplicationConfig config;
    config.sofficePath = program;
    config.converterTimeoutMs = timeoutMs;
    return Application::Create(config);
  }
  QTemporaryDir dir;
};

TEST_F(ConverterTest, TimeOutKillsTheWholeProcessGroup) {
  // Serves twice: the clock jumps when this file appears, and the test reads the process numbers
  // from it.
  const QString pids = Path(QStringLiteral("pids"));
  // The script puts a sleep in the background and writes its own number and the child's. It writes
  // to a .tmp file and renames it, so the gate appears only with both numbers in it; written
  // directly, the clock could jump while the file was still empty. The final wait keeps the script
  // running, so there are two processes to kill.
  const QString fake =
      WriteFake(dir.path(), QStringLiteral("slow-soffice"),
                QStringLiteral("sleep 60 &\necho \"$$ $!\" > '%1.tmp' && mv '%1.tmp' '%1'\nwait").arg(pids));
  const QString source = Path(QStringLiteral("slow.rtf"));
  qntest::WriteFile(source, "{\\rtf1 slow}");
  auto app = AppWith(fake, 1000);
  // Has to be in place before Open, because the time-out is measured during that call.
  qn::TScopedClock clock(std::make_shared<GateClock>(pids));
  QString message;
  EXPECT_EQ(KindOf([&] { app->Documents()->Open({.FileName = source}); }, &message), WordError::ConverterTimeout);
  EXPECT_TRUE(message.contains(source)) << message.toStdString();

  // The file holds something like "4711 4712" and a line end, which gives two parts; the line end
  // is trimmed off the second one below. Ending the script alone would leave the child sleeping
  // for up to a minute, so both must be gone.
  const QStringList recorded = QString::fromUtf8(qntest::ReadFile(pids)).split(QLatin1Char(' '));
  ASSERT_EQ(recorded.size(), 2);
  for (const QString& pid : recorded)  // the script and the child it started
    EXPECT_TRUE(qn::procfs::WaitForProcessEnd(pid.trimmed().toLongLong(), 10000)) << "left running: " << pid.toStdString();
  EXPECT_EQ(app->Documents()->Count(), 0);
  EXPECT_EQ(Leftovers(), QStringList());
  // The converter works on a copy, so killing it midway must leave the source as it was.
  EXPECT_EQ(qntest::ReadFile(source), QByteArray("{\\rtf1 slow}"));
}

TEST_F(ConverterTest, ExitZeroWithoutAResultIsAFailure) {
  // The reason is the part of the message that tells the user why. It is the program's own output,
  // from stdout or stderr, if there was any, and otherwise a text of the converter's own, as for a
  // result under another name. In the last case a good file is there, but the exit code 3 still
  // makes it a failure.
  struct Case {
    const char* name;
    QString body;
    const char* reason;
  } cases[] = {
      {"error line, exit 0", QStringLiteral("echo 'Error: source file could not be loaded' >&2; exit 0"),
       "Error: source file could not be loaded"},
      {"empty result", QStringLiteral("echo converting; : > \"$outdir/in.$ext\""), "converting"},
      {"result under another name", QStringLiteral("cp \"$in\" \"$outdir/other.$ext\""), "it wrote no file"},
      {"exit code", QStringLiteral("cp \"$in\" \"$outdir/in.$ext\"; echo 'Error: disk full'; exit 3"), "Error: disk full"},
  };
  for (const Case& c : cases) {
    // Written under the same name in every round, so each case replaces the program of the one
    // before; the application is made anew to go with it.
    const QString fake = WriteFake(dir.path(), QStringLiteral("bad-soffice"), c.body);
    auto app = AppWith(fake);
    const QString source = Path(QStringLiteral("in.odt"));
    // The content does not matter: the .odt name alone sends the file to the converter, and the
    // programs here fail in their own way.
    qntest::WriteFile(source, "not really odt");
    QString message;
    EXPECT_EQ(KindOf([&] { app->Documents()->Open({.FileName = source}); }, &message), WordError::ConversionFailed)
        << c.name;
    EXPECT_TRUE(message.contains(QLatin1String(c.reason))) << c.name << ": " << message.toStdString();
    EXPECT_EQ(app->Documents()->Count(), 0) << c.name;
    EXPECT_EQ(Leftovers(), QStringList()) << c.name;
  }
}

TEST_F(ConverterTest, ProgramGetsAnArgumentListAndAPrivateCopy) {
  const QString fake = WriteCopyingFake(dir.path(), wordtest::fixtures::Blank());
  // A name a shell would split, expand and unquote.
  const QString source = Path(QStringLiteral("a 'b' \"c\" $(id) ü.rtf"));
  qntest::WriteFile(source, "{\\rtf1 x}");
  auto app = AppWith(fake);
  DocumentPtr doc = app->Documents()->Open({.FileName = source});
  // The document keeps the path of the file the user named, not that of the converted copy,
  // because Save has to write back there. Conversion alone does not count as a change, so it also
  // starts out as saved.
  EXPECT_EQ(doc->FullName(), QFileInfo(source).canonicalFilePath());
  EXPECT_TRUE(doc->Saved());

  const QStringList args = QString::fromUtf8(qntest::ReadFile(Path(QStringLiteral("args.txt")))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Five switches, the profile, --convert-to and its filter, --outdir and its folder, and the
  // input make 11. A name split by a shell would give more.
  ASSERT_EQ(args.size(), 11) << args.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(args.mid(0, 5), (QStringList{QStringLiteral("--headless"), QStringLiteral("--norestore"),
                                         QStringLiteral("--nologo"), QStringLiteral("--nodefault"),
                                         QStringLiteral("--nolockcheck")}));
  EXPECT_TRUE(args[5].startsWith(QLatin1String("-env:UserInstallation=file:///"))) << args[5].toStdString();
  EXPECT_EQ(args[6], QStringLiteral("--convert-to"));
  EXPECT_EQ(args[7], QStringLiteral("docx:MS Word 2007 XML"));
  EXPECT_EQ(args[8], QStringLiteral("--outdir"));
  // The private copy has a fixed name with the original extension, so the quotes, blanks and
  // "$(id)" in the real name never reach the program.
  EXPECT_EQ(QFileInfo(args[10]).fileName(), QStringLiteral("in.rtf"));
  // The copy and the output folder lie side by side in one private folder, so removing that folder
  // clears both.
  EXPECT_EQ(QFileInfo(args[10]).absolutePath(), QFileInfo(args[9]).absolutePath());
  // Mode 700 lets only the owner in, which keeps the document's text from other users of the
  // machine while it is converted.
  EXPECT_EQ(qntest::ReadFile(Path(QStringLiteral("mode.txt"))).trimmed(), QByteArray("700"));
  EXPECT_FALSE(QFileInfo::exists(args[10]));  // the copy is removed at once

  // The document lives on: saved back as RTF, through the converter.
  doc->Content()->InsertAfter(QStringLiteral("more"));
  ASSERT_TRUE(doc->Save());
  // The save has written args.txt again, so this is the second conversion's list and can be
  // compared with the first.
  const QStringList saveArgs = QString::fromUtf8(qntest::ReadFile(Path(QStringLiteral("args.txt")))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  EXPECT_EQ(saveArgs.value(7), QStringLiteral("rtf:Rich Text Format"));
  EXPECT_EQ(saveArgs.value(5), args[5]);  // one profile per application
  EXPECT_TRUE(qntest::ReadFile(source).startsWith("PK"));  // the fake's "RTF" is the .docx it was given
  EXPECT_TRUE(doc->Saved());
  EXPECT_EQ(doc->FullName(), QFileInfo(source).canonicalFilePath());
  doc->Close();
  EXPECT_EQ(Leftovers(), QStringList());

  // The private profile lives as long as the application.
  const QString profile = QUrl(args[5].mid(args[5].indexOf(QLatin1Char('=')) + 1)).toLocalFile();
  EXPECT_TRUE(QFileInfo(profile).isDir()) << profile.toStdString();
  // The closed document is still held by doc at this point, and the profile folder must go all the
  // same.
  app.reset();
  EXPECT_FALSE(QFileInfo::exists(profile));
}

TEST_F(ConverterTest, SaveAsThroughTheConverter) {
  const QString fake = WriteCopyingFake(dir.path(), wordtest::fixtures::Blank());
  auto app = AppWith(fake);
  DocumentPtr doc = app->Documents()->Add();
  doc->Content()->InsertAfter(QStringLiteral("text"));
  // The order matters. A format given outright wins over the extension, so d.bin is written as a
  // .doc, and it comes right before the PDF so that the check after the loop can tell an export
  // from a real save.
  struct Case {
    QString file;
    std::optional<int> format;
    const char* filter;
  } cases[] = {
      {QStringLiteral("a.doc"), std::nullopt, "doc:MS Word 97"},
      {QStringLiteral("b.rtf"), std::nullopt, "rtf:Rich Text Format"},
      {QStringLiteral("c.odt"), std::nullopt, "odt:writer8"},
      {QStringLiteral("d.bin"), wd::wdFormatDocument, "doc:MS Word 97"},
      {QStringLiteral("e.pdf"), std::nullopt, "pdf:writer_pdf_Export"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(doc->SaveAs({.FileName = Path(c.file), .FileFormat = c.format})) << c.file.toStdString();
    // Empty lines are kept here, unlike in the test above, but the only one is at the end, so the
    // filter is still at index 7. value() gives an empty string if the list is too short.
    const QStringList args = QString::fromUtf8(qntest::ReadFile(Path(QStringLiteral("args.txt")))).split(QLatin1Char('\n'));
    EXPECT_EQ(args.value(7), QLatin1String(c.filter)) << c.file.toStdString();
    EXPECT_TRUE(QFileInfo(Path(c.file)).size() > 0) << c.file.toStdString();
  }
  // PDF is an export: the document stays the .doc it was saved as before.
  EXPECT_EQ(doc->FullName(), QFileInfo(Path(QStringLiteral("d.bin"))).canonicalFilePath());
  EXPECT_TRUE(doc->Saved());
  // The change has not been written to d.bin when the PDF is made. The export must not mark it as
  // saved, or closing could lose it without a word.
  doc->Content()->InsertAfter(QStringLiteral("x"));
  doc->SaveAs({.FileName = Path(QStringLiteral("f.pdf"))});
  EXPECT_FALSE(doc->Saved());  // exporting does not save the document

  // These formats are refused although a converter is there. The refusal must come before anything
  // is created at the target path.
  for (int format : {wd::wdFormatTemplate, wd::wdFormatHTML, wd::wdFormatXPS, wd::wdFormatStrictOpenXMLDocument}) {
    const QString target = Path(QStringLiteral("x%1.out").arg(format));
    EXPECT_EQ(KindOf([&] { doc->SaveAs({.FileName = target, .FileFormat = format}); }), WordError::NotAvailable) << format;
    EXPECT_FALSE(QFileInfo::exists(target));
  }
  EXPECT_EQ(Leftovers(), QStringList());
}

TEST_F(ConverterTest, FailedSaveLeavesTheTargetAlone) {
  // The program reports an error but ends with exit code 0 and writes nothing, so the save has to
  // notice the missing result by itself.
  const QString fake = WriteFake(dir.path(), QStringLiteral("bad-soffice"),
                                 QStringLiteral("echo 'Error: source file could not be loaded'"));
  auto app = AppWith(fake);
  DocumentPtr doc = app->Documents()->Add();
  const QString target = Path(QStringLiteral("old.doc"));
  // An existing file is put there first to show that the target is replaced only once a good
  // result is at hand.
  qntest::WriteFile(target, "the old file");
  EXPECT_EQ(KindOf([&] { doc->SaveAs({.FileName = target}); }), WordError::ConversionFailed);
  EXPECT_EQ(qntest::ReadFile(target), QByteArray("the old file"));
  // The new name is taken on only after a successful save, so the document still has the name it
  // was created with.
  EXPECT_EQ(doc->FullName(), QStringLiteral("Document1"));
  // Looks for unfinished files next to the target as well, hidden ones included; Leftovers()
  // covers only the temporary folder.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".qn-")), QStringList());
  EXPECT_EQ(Leftovers(), QStringList());
}

TEST_F(ConverterTest, FormatsNothingWritesBackAskForSaveAs) {
  const QString fake = WriteCopyingFake(dir.path(), wordtest::fixtures::Blank());
  auto app = AppWith(fake);
  const QString page = Path(QStringLiteral("page.html"));
  qntest::WriteFile(page, "<html><body>hi</body></html>");
  DocumentPtr doc = app->Documents()->Open({.FileName = page});
  doc->Content()->InsertAfter(QStringLiteral("x"));
  // Web pages can be read but not written, so Save has no format to use and must refuse. The page
  // itself stays as it was, and the user's change stays in the open document.
  EXPECT_EQ(KindOf([&] { doc->Save(); }), WordError::NotAvailable);
  EXPECT_EQ(qntest::ReadFile(page), QByteArray("<html><body>hi</body></html>"));
  const QString docx = Path(QStringLiteral("page.docx"));
  ASSERT_TRUE(doc->SaveAs({.FileName = docx}));
  // After SaveAs the document belongs to the .docx, so a plain Save works again.
  EXPECT_TRUE(doc->Save());
}

TEST_F(ConverterTest, FileConvertersListsWhatCanBeReadAndWritten) {
  // The format is compared only for rows that can be saved; the others carry -1 as a filler.
  struct Row {
    QString name, extensions;
    bool open, save;
    int format;
  };
  // The list is compared by position, so the order counts as well as the content. These five need
  // no converter and are present in every case below.
  const std::vector<Row> natives = {
      {QStringLiteral("Word Document"), QStringLiteral("docx"), true, true, 12},
      {QStringLiteral("Word Macro-Enabled Document"), QStringLiteral("docm"), true, true, 13},
      {QStringLiteral("Word Template"), QStringLiteral("dotx"), true, true, 14},
      {QStringLiteral("Word Macro-Enabled Template"), QStringLiteral("dotm"), true, true, 15},
      {QStringLiteral("Plain Text"), QStringLiteral("txt"), true, true, 7},
  };
  std::vector<Row> all = natives;
  // The converter's formats follow the native ones and bring the list to 11. PDF is the one row
  // that can be written but not read.
  all.insert(all.end(), {
                            {QStringLiteral("Word 97-2003 Document"), QStringLiteral("doc"), true, true, 0},
                            {QStringLiteral("Rich Text Format"), QStringLiteral("rtf"), true, true, 6},
                            {QStringLiteral("OpenDocument Text"), QStringLiteral("odt"), true, true, 23},
                            {QStringLiteral("Web Page"), QStringLiteral("htm html"), true, false, -1},
                            {QStringLiteral("WordPerfect"), QStringLiteral("wpd"), true, false, -1},
                            {QStringLiteral("PDF"), QStringLiteral("pdf"), false, true, 17},
                        });
  // The file exists and may be executed, yet it does not work as a converter. Finding a program is
  // therefore not enough for the longer list; it also has to answer properly.
  const QString failing = Path(QStringLiteral("broken"));
  qntest::WriteFile(failing, "#!/bin/sh\nexit 1\n");  // --version fails too
  QFile::setPermissions(failing, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  struct Case {
    const char* name;
    QString program;
    const std::vector<Row>* rows;
  } cases[] = {
      {"converter disabled", QStringLiteral("-"), &natives},
      {"program missing", Path(QStringLiteral("no-such-soffice")), &natives},
      {"program that does not run", failing, &natives},
      {"converter available", WriteCopyingFake(dir.path(), wordtest::fixtures::Blank()), &all},
  };
  for (const Case& c : cases) {
    auto app = AppWith(c.program);
    FileConvertersPtr list = app->FileConverters();
    ASSERT_EQ(list->Count(), int(c.rows->size())) << c.name;
    for (int i = 1; i <= list->Count(); ++i) {
      // Item() counts from 1 and the vector from 0, so item 1 is compared with row 0.
      const Row& want = (*c.rows)[size_t(i - 1)];
      FileConverterPtr fc = list->Item(i);
      EXPECT_EQ(fc->FormatName(), want.name) << c.name;
      EXPECT_EQ(fc->Extensions(), want.extensions) << c.name;
      EXPECT_EQ(fc->CanOpen(), want.open) << c.name << " " << want.name.toStdString();
      EXPECT_EQ(fc->CanSave(), want.save) << c.name << " " << want.name.toStdString();
      if (want.save) {
        EXPECT_EQ(fc->SaveFormat(), want.format) << c.name << " " << want.name.toStdString();
      }
      EXPECT_FALSE(fc->ClassName().isEmpty());
    }
    // Both ends are tried: 0, just below the first item, and one past the last. With five formats
    // that is 0 and 6.
    EXPECT_EQ(KindOf([&] { list->Item(0); }), WordError::BadIndex);
    EXPECT_EQ(KindOf([&] { list->Item(list->Count() + 1); }), WordError::BadIndex);
    // Compares the pointers, so a list built anew on each call would fail even with equal content.
    EXPECT_EQ(app->FileConverters(), list) << "made once per application";
  }
}

// Without the converter: clear errors naming the format, nothing written,
// and Word 2003's blank-document file (CreateEmptyDocFile saves format 0)
// fails cleanly, leaving no file.
TEST_F(ConverterTest, MissingConverterFailsCleanly) {
  auto app = AppWith(QStringLiteral("-"));
  DocumentPtr doc = app->Documents()->Add({.NewTemplate = false, .DocumentType = 0, .Visible = false});
  // Only the start of the message is compared, because the advice that follows it may differ
  // between formats.
  struct Case {
    QString file;
    const char* message;
  } cases[] = {
      {QStringLiteral("a.doc"), "Saving .doc files needs LibreOffice (soffice), which was not found."},
      {QStringLiteral("b.rtf"), "Saving .rtf files needs LibreOffice (soffice), which was not found."},
      {QStringLiteral("c.odt"), "Saving .odt files needs LibreOffice (soffice), which was not found."},
      {QStringLiteral("d.pdf"), "Saving .pdf files needs LibreOffice (soffice), which was not found."},
  };
  for (const Case& c : cases) {
    QString message;
    // The same document is used for all four attempts, so a failed save must also leave it fit for
    // the next one.
    EXPECT_EQ(KindOf([&] { doc->SaveAs({.FileName = Path(c.file)}); }, &message), WordError::ConverterMissing);
    EXPECT_TRUE(message.startsWith(QLatin1String(c.message))) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path(c.file)));
  }

  auto word2003 = Application::Create({.version = QStringLiteral("11.0"), .sofficePath = QStringLiteral("-")});
  const QString blank = Path(QStringLiteral("blank.doc"));
  DocumentPtr empty = word2003->Documents()->Add({.NewTemplate = false, .DocumentType = 0, .Visible = false});
  EXPECT_EQ(KindOf([&] { empty->SaveAs({.FileName = blank, .FileFormat = wd::wdFormatDocument}); }),
            WordError::ConverterMissing);
  // A document whose save failed can still be closed without saving, and it leaves the collection.
  EXPECT_TRUE(empty->Close(wd::wdDoNotSaveChanges));
  EXPECT_FALSE(QFileInfo::exists(blank));
  EXPECT_EQ(word2003->Documents()->Count(), 0);

  QString message;
  // Calls the conversion directly, without an application. The file x.rtf is never written in this
  // test, so the missing converter must be reported before the source is looked for, and the
  // wording must say "Opening" and not "Saving".
  EXPECT_EQ(KindOf([&] { ooxml::converter::ToDocx(*std::make_shared<ooxml::LibreOfficeConverter>(QString(), 1000),
                                                  Path(QStringLiteral("x.rtf"))); },
                   &message),
            WordError::ConverterMissing);
  EXPECT_TRUE(message.startsWith(QLatin1String("Opening .rtf files needs LibreOffice"))) << message.toStdString();
}

TEST_F(ConverterTest, MergeSourcesConvertToATemporaryDocx) {
  const QString fake = WriteCopyingFake(dir.path(), wordtest::fixtures::Blank());
  const QString source = Path(QStringLiteral("chapter.doc"));
  qntest::WriteFile(source, "old binary");
  // Used on its own here, without an application or a document, as code that only needs the
  // converted file would do.
  ooxml::LibreOfficeConverter backend(fake, 120000);
  // The returned object owns the temporary folder as well as the file in it. Whoever reads the
  // .docx has to keep the object until done, since letting go of it deletes both.
  ooxml::ConvertedFilePtr docx = ooxml::converter::ToDocx(backend, source);
  ASSERT_TRUE(docx);
  EXPECT_EQ(QFileInfo(docx->Path()).suffix(), QStringLiteral("docx"));
  EXPECT_EQ(qntest::ReadFile(docx->Path()), qntest::ReadFile(wordtest::fixtures::Blank()));
  const QString folder = QFileInfo(docx->Path()).absolutePath();
  // Qt reports the rights of the current user next to those of the owner, so the user bits are
  // masked out first. What is left must be exactly read, write and execute for the owner, with
  // nothing for group or others.
  EXPECT_EQ(QFileInfo(folder).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  docx.reset();
  EXPECT_FALSE(QFileInfo::exists(folder));
  EXPECT_EQ(qntest::ReadFile(source), QByteArray("old binary"));
}

TEST_F(ConverterTest, AddFromATemplateInAnotherFormat) {
  const QString fake = WriteCopyingFake(dir.path(), wordtest::fixtures::Blank());
  const QString templ = Path(QStringLiteral("letter.dot"));
  // The signature and zeros, 512 bytes in all. Under a .docm name the same bytes are refused as
  // damaged in CompoundFiles_test.cpp, but the .dot name sends them to the converter.
  qntest::WriteFile(templ, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
  auto app = AppWith(fake);
  DocumentPtr doc = app->Documents()->Add({.Template = templ});
  // A document made from a template is new: it takes the next default name and not the template's
  // path, so saving cannot overwrite the template.
  EXPECT_EQ(doc->FullName(), QStringLiteral("Document1"));
  EXPECT_EQ(doc->Content()->Text(), QStringLiteral("\r"));
  const QString out = Path(QStringLiteral("from-dot.docx"));
  ASSERT_TRUE(doc->SaveAs({.FileName = out}));
  EXPECT_TRUE(qntest::ReadFile(out).startsWith("PK"));

  auto without = AppWith(QStringLiteral("-"));
  QString message;
  EXPECT_EQ(KindOf([&] { without->Documents()->Add({.Template = templ}); }, &message), WordError::ConverterMissing);
  EXPECT_TRUE(message.startsWith(QLatin1String("Opening .dot files"))) << message.toStdString();
  // A template that does not exist is reported as such, even with the converter turned off.
  EXPECT_EQ(KindOf([&] { without->Documents()->Add({.Template = Path(QStringLiteral("none.dotx"))}); }),
            WordError::FileNotFound);
  // Neither failed Add may leave a half-made document in the collection.
  EXPECT_EQ(without->Documents()->Count(), 0);
}

TEST(FileFormats, ExtensionsMapToSaveFormats) {
  using ooxml::SaveFormatOfExtension;
  EXPECT_EQ(SaveFormatOfExtension(QStringLiteral(".docx")), 12);
  // The dot may be left out and upper or lower case makes no difference, so "DOTM" and ".dotm"
  // mean the same.
  EXPECT_EQ(SaveFormatOfExtension(QStringLiteral("DOTM")), 15);
  EXPECT_EQ(SaveFormatOfExtension(QStringLiteral(".Txt")), 7);
  EXPECT_EQ(SaveFormatOfExtension(QStringLiteral(".doc")), 0);
  EXPECT_EQ(SaveFormatOfExtension(QStringLiteral(".pdf")), 17);
  // With the second argument true, .pdf has no format, although it gives 17 without it.
  EXPECT_EQ(SaveFormatOfExtension(QStringLiteral(".pdf"), true), -1);
  // No format is answered with -1. That holds for a type that can only be read, such as .html, and
  // also for an empty extension or a lone dot.
  EXPECT_EQ(SaveFormatOfExtension(QStringLiteral(".html")), -1);
  EXPECT_EQ(SaveFormatOfExtension(QString()), -1);
  EXPECT_EQ(SaveFormatOfExtension(QStringLiteral(".")), -1);
}

}  // namespace
