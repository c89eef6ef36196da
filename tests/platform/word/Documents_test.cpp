// Application, Documents and Document: opening, adding, names, the active
// document, Saved and ReadOnly, Save and SaveAs in the native formats, and
// the document properties written at save.
#include "DocFixture.h"
#include "Fixtures.h"
#include "OfficeTools.h"
#include "Package.h"
#include "PackageValidator.h"
#include "WordApi.h"
#include "XmlNames.h"
#include "clock/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace word;

namespace {

// Tests drive an Application and its documents against files in a temporary directory, then check
// the outcome through the object model, by reopening the saved package, or both. CopyOfBlank
// supplies a writable input file, MainContentType reads back what a save wrote, and KindOf turns
// an expected WordError into a value to compare. googletest builds a new fixture object for every
// test, so document counts and "DocumentN" numbering start afresh each time. The process-wide
// application instance is the exception: it outlives a fixture, so the test that sets it also
// clears it.
class DocumentsTest : public ::testing::Test {
protected:
  QTemporaryDir dir;
  // Declared after dir, so this reference is dropped before the directory is removed.
  ApplicationPtr app = wordtest::NewApplication();

  // Only joins the names. The file need not exist, which the missing-file test and the SaveAs
  // targets rely on.
  QString Path(const QString& name) const { return dir.filePath(name); }

  // A copy of the blank document under a name of the test's.
  QString CopyOfBlank(const QString& name) {
    const QString path = Path(name);
    QFile::copy(wordtest::fixtures::Blank(), path);
    // QFile::copy carries over the permissions of its source, so a copy of a read-only fixture
    // could not be saved to without this. The copy also does not overwrite, so a name serves once
    // per test.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return path;
  }

  // Reads the file from disk again, so it reports what was written and not what the document holds
  // in memory.
  static QString MainContentType(const QString& path) {
    auto pkg = ooxml::Package::Open(path);
    return pkg->ContentType(pkg->MainPart());
  }
};

// Runs f and returns the kind of the WordError it raises. An exception of another type is not
// caught here and fails the test by itself.
WordError::Kind KindOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const WordError& e) {
    return e.kind();
  }
  ADD_FAILURE() << "no WordError";
  // The failure is already recorded and ADD_FAILURE does not leave the function, so this value
  // only has to satisfy the return type.
  return WordError::Kind(-1);
}

TEST_F(DocumentsTest, OpenMissingFileRaisesFileNotFound) {
  const QString missing = Path(QStringLiteral("missing.docx"));
  try {
    app->Documents()->Open({.FileName = missing});
    FAIL();
  } catch (const WordError& e) {
    EXPECT_EQ(e.kind(), WordError::FileNotFound);
    EXPECT_EQ(e.Message(), QStringLiteral("This file could not be found. (%1)").arg(missing));
    // 5174 is 0x1436, so the code is 0x800A1436. The top bit is set, which makes it -2146823114 as
    // an int32_t; without the cast the comparison would mix signed and unsigned values.
    EXPECT_EQ(e.ErrorCode, int32_t(0x800A0000u | 5174u));
    EXPECT_EQ(e.Source, QStringLiteral("Word"));
  }
}

TEST_F(DocumentsTest, OpenGivesCanonicalNamesAndOneHandlePerDocument) {
  const QString path = CopyOfBlank(QStringLiteral("a.docx"));
  QDir(dir.path()).mkdir(QStringLiteral("sub"));
  // The link has another name and another folder than its target, so Name and Path below each show
  // that it was resolved.
  const QString link = Path(QStringLiteral("sub/link.docx"));
  QFile::link(path, link);

  DocumentPtr doc = app->Documents()->Open({.FileName = link});
  // The expected value is canonical too, because the temporary directory may itself be reached
  // through a link.
  EXPECT_EQ(doc->FullName(), QFileInfo(path).canonicalFilePath());
  EXPECT_EQ(doc->Name(), QStringLiteral("a.docx"));
  EXPECT_EQ(doc->Path(), QFileInfo(path).canonicalPath());
  EXPECT_TRUE(doc->Saved());
  EXPECT_FALSE(doc->ReadOnly());
  // The same file again (by another spelling of its path): the same handle.
  EXPECT_EQ(app->Documents()->OpenNoRepairDialog({.FileName = Path(QStringLiteral("sub/../a.docx"))}), doc);
  EXPECT_EQ(app->Documents()->Open({.FileName = path}), doc);
  // Three opens of one file leave one entry. Items count from 1, so with one document both 0 and 2
  // are out of range.
  EXPECT_EQ(app->Documents()->Count(), 1);
  EXPECT_EQ(app->Documents()->Item(1), doc);
  EXPECT_EQ(KindOf([&] { app->Documents()->Item(2); }), WordError::BadIndex);
  EXPECT_EQ(KindOf([&] { app->Documents()->Item(0); }), WordError::BadIndex);
}

TEST_F(DocumentsTest, UnsupportedOpenArgumentsAreRefused) {
  const QString path = CopyOfBlank(QStringLiteral("a.docx"));
  // The file exists and opens normally further down, so these refusals come from the arguments and
  // not from the path.
  EXPECT_EQ(KindOf([&] { app->Documents()->Open({.FileName = path, .Revert = true}); }), WordError::NotAvailable);
  EXPECT_EQ(KindOf([&] { app->Documents()->Open({.FileName = path, .PasswordDocument = QStringLiteral("x")}); }),
            WordError::NotAvailable);
  EXPECT_EQ(KindOf([&] { app->Documents()->Open({.FileName = path, .WritePasswordDocument = QStringLiteral("x")}); }),
            WordError::NotAvailable);
  // A refused open must not leave a half-opened document in the collection.
  EXPECT_EQ(app->Documents()->Count(), 0);
  // Empty passwords and the ignored arguments are fine.
  DocumentPtr doc = app->Documents()->Open({.FileName = path, .ConfirmConversions = false, .AddToRecentFiles = false,
                                            .PasswordDocument = QString(), .Revert = false, .NoEncodingDialog = true});
  EXPECT_EQ(doc->Name(), QStringLiteral("a.docx"));
}

TEST_F(DocumentsTest, AddNamesDocumentsPerApplication) {
  DocumentPtr d1 = app->Documents()->Add();
  // A hidden document takes a number like a visible one, so this one becomes Document2.
  DocumentPtr d2 = app->Documents()->Add({.Visible = false});
  EXPECT_EQ(d1->FullName(), QStringLiteral("Document1"));
  EXPECT_EQ(d1->Name(), QStringLiteral("Document1"));
  // A document that was never saved has no folder, and its full name is just its name.
  EXPECT_EQ(d1->Path(), QString());
  EXPECT_EQ(d2->Name(), QStringLiteral("Document2"));
  EXPECT_TRUE(d1->Saved());
  // The counter belongs to the application: a second one starts at Document1 although this one has
  // already reached Document2.
  EXPECT_EQ(wordtest::NewApplication()->Documents()->Add()->Name(), QStringLiteral("Document1"));
  EXPECT_EQ(KindOf([&] { app->Documents()->Add({.DocumentType = 1}); }), WordError::NotAvailable);
}

TEST_F(DocumentsTest, HiddenDocumentsNeverBecomeActive) {
  // With no document open there is nothing to return, and both getters raise an error where a null
  // handle might be expected.
  EXPECT_EQ(KindOf([&] { app->ActiveDocument(); }), WordError::NoDocument);
  EXPECT_EQ(KindOf([&] { app->ActiveWindow(); }), WordError::NoDocument);
  DocumentPtr visible = app->Documents()->Add();
  DocumentPtr hidden = app->Documents()->Open({.FileName = CopyOfBlank(QStringLiteral("h.docx")), .Visible = false});
  EXPECT_EQ(app->ActiveDocument(), visible);
  // Activating a hidden document raises no error, but the active document stays the same.
  hidden->Activate();
  EXPECT_EQ(app->ActiveDocument(), visible);
  // The hidden document still has a window of its own, reachable from the document though never as
  // the application's active window.
  EXPECT_FALSE(hidden->ActiveWindow()->Visible());
  DocumentPtr second = app->Documents()->Add();
  EXPECT_EQ(app->ActiveDocument(), second);
  visible->Activate();
  EXPECT_EQ(app->ActiveDocument(), visible);
  EXPECT_EQ(app->ActiveWindow()->Document(), visible);
  // Closing the active document passes the role to another visible one. The hidden document is
  // open too but is skipped.
  visible->Close();
  EXPECT_EQ(app->ActiveDocument(), second);
  second->Close();
  // One document is still open, but it is hidden, so the answer is the same as with none.
  EXPECT_EQ(KindOf([&] { app->ActiveDocument(); }), WordError::NoDocument);
  EXPECT_EQ(app->Documents()->Count(), 1);  // the hidden one
}

TEST_F(DocumentsTest, SaveNeedsAFileAndAWritableDocument) {
  DocumentPtr fresh = app->Documents()->Add();
  // Marked as changed, since Save succeeds without writing when there is nothing to save. The
  // error below is then due to the missing file name.
  fresh->SetSaved(false);
  EXPECT_EQ(KindOf([&] { fresh->Save(); }), WordError::CommandFailed);

  const QString path = CopyOfBlank(QStringLiteral("ro.docx"));
  DocumentPtr ro = app->Documents()->Open({.FileName = path, .ReadOnly = true});
  EXPECT_TRUE(ro->ReadOnly());
  ro->SetSaved(false);
  EXPECT_EQ(KindOf([&] { ro->Save(); }), WordError::ReadOnly);
  // Read-only protects the opened file, not the content: SaveAs back onto the same path is
  // refused, while the next SaveAs to a new path works.
  EXPECT_EQ(KindOf([&] { ro->SaveAs({.FileName = path}); }), WordError::ReadOnly);
  const QString other = Path(QStringLiteral("other.docx"));
  EXPECT_TRUE(ro->SaveAs({.FileName = other}));
  // After SaveAs the document belongs to the new file, so the read-only state of the old one no
  // longer applies.
  EXPECT_FALSE(ro->ReadOnly());
  EXPECT_EQ(ro->FullName(), QFileInfo(other).canonicalFilePath());
  EXPECT_TRUE(ro->Saved());
  // Not over a document that is open.
  DocumentPtr third = app->Documents()->Open({.FileName = CopyOfBlank(QStringLiteral("third.docx"))});
  EXPECT_EQ(KindOf([&] { fresh->SaveAs({.FileName = third->FullName()}); }), WordError::CommandFailed);
  // Neither target exists yet or is open, so the refusal here comes from the password and the one
  // below from the requested format.
  EXPECT_EQ(KindOf([&] { fresh->SaveAs({.FileName = Path(QStringLiteral("p.docx")), .Password = QStringLiteral("x")}); }),
            WordError::NotAvailable);
  EXPECT_EQ(KindOf([&] { fresh->SaveAs({.FileName = Path(QStringLiteral("x.html")), .FileFormat = 8}); }),
            WordError::NotAvailable);
}

TEST_F(DocumentsTest, SaveOfAnUnchangedDocumentWritesNothing) {
  const QString path = CopyOfBlank(QStringLiteral("same.docx"));
  DocumentPtr doc = app->Documents()->Open({.FileName = path});
  // Time and content are both compared: a rewrite with equal bytes would show in the time, and one
  // too quick for the timestamp's resolution would show in the bytes.
  const QDateTime mtime = QFileInfo(path).lastModified();
  const QByteArray bytes = qntest::ReadFile(path);
  // Having nothing to write counts as success, not as a cancelled save.
  EXPECT_TRUE(doc->Save());
  EXPECT_EQ(QFileInfo(path).lastModified(), mtime);
  EXPECT_EQ(qntest::ReadFile(path), bytes);
}

TEST_F(DocumentsTest, SaveAsChoosesTheFormatByExtensionOrArgument) {
  DocumentPtr doc = app->Documents()->Add();
  // The cases run in order on one document, and each SaveAs leaves its format as the current one.
  // The row f.bin depends on this: e.docx was just saved with format 14, so the unknown extension
  // keeps the template type. Moving rows can change the expected results.
  struct Case {
    const char* file;
    // An empty format leaves the choice to the extension. A given one wins over it, as in e.docx,
    // which is written as a template.
    std::optional<int> format;
    const char* contentType;
  } cases[] = {
      {"a.docx", std::nullopt, ooxml::ct::documentMain},
      {"b.docm", std::nullopt, ooxml::ct::documentMacro},
      {"c.dotx", std::nullopt, ooxml::ct::templateMain},
      {"d.dotm", std::nullopt, ooxml::ct::templateMacro},
      {"e.docx", 14, ooxml::ct::templateMain},
      {"f.bin", std::nullopt, ooxml::ct::templateMain},  // unknown extension: the current format
      {"g.bin", 16, ooxml::ct::documentMain},
  };
  for (const Case& c : cases) {
    const QString path = Path(QLatin1String(c.file));
    // Stops at the first failure, because later rows build on the format this save leaves behind.
    ASSERT_TRUE(doc->SaveAs({.FileName = path, .FileFormat = c.format})) << c.file;
    EXPECT_EQ(MainContentType(path), QLatin1String(c.contentType)) << c.file;
    // SaveAs renames the open document each time, so the next case starts from this file.
    EXPECT_EQ(doc->Name(), QLatin1String(c.file));
    const auto report = wordtest::ValidatePackage(path);
    EXPECT_TRUE(report.Ok()) << report.ToString().toStdString();
  }
}

TEST_F(DocumentsTest, SavingMacroFreeDropsTheMacroProject) {
  // A macro-enabled document with a macro project and its data part.
  auto pkg = ooxml::Package::Open(wordtest::fixtures::Blank());
  const QString main = pkg->MainPart();
  // Retyping the main part makes the blank count as macro-enabled. The "VBA" bytes are no real
  // project; the test only looks at whether the parts are kept.
  pkg->Types().SetOverride(main, QLatin1String(ooxml::ct::documentMacro));
  pkg->PutPart(QStringLiteral("/word/vbaProject.bin"), QStringLiteral("application/vnd.ms-office.vbaProject"), "VBA");
  pkg->PutPart(QStringLiteral("/word/vbaData.xml"), QStringLiteral("application/vnd.ms-word.vbaData+xml"), "<d/>");
  pkg->Rels(main).AddInternal(QLatin1String(ooxml::rel::vbaProject), QStringLiteral("/word/vbaProject.bin"));
  // The data part hangs off the project part and not off the main one, so a save that removed only
  // what the main part refers to would leave it orphaned.
  pkg->Rels(QStringLiteral("/word/vbaProject.bin"))
      .AddInternal(QStringLiteral("http://schemas.microsoft.com/office/2006/relationships/wordVbaData"),
                   QStringLiteral("/word/vbaData.xml"));
  const QString macro = Path(QStringLiteral("m.docm"));
  pkg->SaveTo(macro);

  DocumentPtr doc = app->Documents()->Open({.FileName = macro});
  const QString keep = Path(QStringLiteral("keep.docm"));
  // Saving macro-enabled first shows that opening and saving keep the project. Its absence from
  // plain.docx is then due to the macro-free format.
  doc->SaveAs({.FileName = keep});
  EXPECT_TRUE(ooxml::Package::Open(keep)->HasPart(QStringLiteral("/word/vbaProject.bin")));
  const QString plain = Path(QStringLiteral("plain.docx"));
  doc->SaveAs({.FileName = plain});
  auto out = ooxml::Package::Open(plain);
  EXPECT_FALSE(out->HasPart(QStringLiteral("/word/vbaProject.bin")));
  EXPECT_FALSE(out->HasPart(QStringLiteral("/word/vbaData.xml")));
  // The relationship has to go along with the part, or the main part would point at something that
  // is not in the package.
  EXPECT_EQ(out->RelatedPart(out->MainPart(), QLatin1String(ooxml::rel::vbaProject)), QString());
  const auto report = wordtest::ValidatePackage(plain);
  EXPECT_TRUE(report.Ok()) << report.ToString().toStdString();
}

TEST_F(DocumentsTest, SaveUpdatesTheCoreProperties) {
  auto clock = std::make_shared<qn::TFakeClock>(QDateTime(QDate(2030, 5, 6), QTime(7, 8, 9), Qt::UTC));
  // In place before the document is opened and saved, so the time written to the properties is
  // known exactly.
  qn::TScopedClock scoped(clock);
  const QString path = CopyOfBlank(QStringLiteral("props.docx"));
  DocumentPtr doc = app->Documents()->Open({.FileName = path});
  doc->SetSaved(false);
  // Moves the clock from 07:08:09 to 07:09:09, the time expected below. This tells the time of
  // saving apart from the time of opening.
  clock->Advance(60000);
  ASSERT_TRUE(doc->Save());
  // Needed again, because the first Save cleared the changed state and a second one would write
  // nothing. With both saves the revision goes from 2 to 3 to 4.
  doc->SetSaved(false);
  ASSERT_TRUE(doc->Save());
  doc->Close();
  auto pkg = ooxml::Package::Open(path);
  pugi::xml_node core = pkg->Dom(QStringLiteral("/docProps/core.xml")).document_element();
  EXPECT_EQ(QString::fromUtf8(core.child("dcterms:modified").text().get()), QStringLiteral("2030-05-06T07:09:09Z"));
  // The blank starts at 1 and was saved once to become the fixture.
  EXPECT_EQ(QString::fromUtf8(core.child("cp:revision").text().get()), QStringLiteral("4"));
  pugi::xml_node props = pkg->Dom(QStringLiteral("/docProps/app.xml")).document_element();
  // The application name is also written at save, into the extended properties part.
  EXPECT_EQ(QString::fromUtf8(props.child("Application").text().get()), QStringLiteral("Quillnest"));
}

TEST_F(DocumentsTest, MissingPropertyPartsAreCreatedAtSave) {
  auto pkg = ooxml::Package::Open(wordtest::fixtures::Blank());
  pkg->RemovePart(QStringLiteral("/docProps/core.xml"));
  pkg->RemovePart(QStringLiteral("/docProps/app.xml"));
  // The key "/" gives the relationships of the package itself, which is where the two property
  // parts are attached.
  ooxml::Relationships& rels = pkg->Rels(QStringLiteral("/"));
  // The parts are gone, so their relationships are removed as well to leave a consistent package.
  // FirstOfType is dereferenced unchecked, so the fixture must still have one of each type at this
  // point.
  for (const QString& type : {QString::fromLatin1(ooxml::rel::coreProperties), ooxml::rel::Type("extended-properties")})
    rels.Remove(rels.FirstOfType(type)->id);
  const QString bare = Path(QStringLiteral("bare.docx"));
  pkg->SaveTo(bare);
  DocumentPtr doc = app->Documents()->Open({.FileName = bare});
  const QString out = Path(QStringLiteral("dressed.docx"));
  doc->SaveAs({.FileName = out});
  auto saved = ooxml::Package::Open(out);
  EXPECT_TRUE(saved->HasPart(QStringLiteral("/docProps/core.xml")));
  EXPECT_TRUE(saved->HasPart(QStringLiteral("/docProps/app.xml")));
  const auto report = wordtest::ValidatePackage(out);
  // Stricter than the other package checks here, which accept warnings: the created parts must not
  // cause even those.
  EXPECT_TRUE(report.Ok() && report.warnings.isEmpty()) << report.ToString().toStdString();
}

TEST_F(DocumentsTest, AddFromATemplateKeepsItsLookButNotItsContent) {
  QString reason;
  const QString templ = wordtest::fixtures::PythonDocx(&reason);
  // The reason is passed on only when no template path came back; with a template the macro gets
  // an empty string.
  QN_REQUIRE_TOOLS(templ.isEmpty() ? reason : QString());
  DocumentPtr doc = app->Documents()->Add({.Template = templ});
  // The name comes from the application's counter and not from the template file.
  EXPECT_EQ(doc->Name(), QStringLiteral("Document1"));
  const QString out = Path(QStringLiteral("from-template.docx"));
  doc->SaveAs({.FileName = out});
  auto pkg = ooxml::Package::Open(out);
  pugi::xml_node body = pkg->Dom(pkg->MainPart()).document_element().child("w:body");
  int blocks = 0;
  // Adds one for each child of the body other than the section properties. A total of 1 means that
  // the template's own content was dropped and a single block remains.
  for (pugi::xml_node c : body.children()) blocks += std::string(c.name()) != "w:sectPr";
  EXPECT_EQ(blocks, 1);
  EXPECT_TRUE(body.child("w:sectPr"));
  // The template's styles stay (python-docx's has far more than the blank).
  EXPECT_GT(std::distance(pkg->Dom(QStringLiteral("/word/styles.xml")).document_element().children("w:style").begin(),
                          pkg->Dom(QStringLiteral("/word/styles.xml")).document_element().children("w:style").end()),
            100);
  pugi::xml_node core = pkg->Dom(QStringLiteral("/docProps/core.xml")).document_element();
  EXPECT_EQ(QString::fromUtf8(core.child("cp:revision").text().get()), QStringLiteral("2"));  // fresh, then saved once
  const auto report = wordtest::ValidatePackage(out);
  EXPECT_TRUE(report.Ok()) << report.ToString().toStdString();

  // NewTemplate makes the new document a template itself. The save below asks for one by extension
  // and by format number alike.
  DocumentPtr t = app->Documents()->Add({.Template = templ, .NewTemplate = true});
  const QString dotx = Path(QStringLiteral("t.dotx"));
  t->SaveAs({.FileName = dotx, .FileFormat = 14});
  EXPECT_EQ(MainContentType(dotx), QLatin1String(ooxml::ct::templateMain));
}

TEST_F(DocumentsTest, ConnectAndQuit) {
  // The instance is static and shared by all tests in the process, so it has to be unset here and
  // is cleared again before the test ends.
  EXPECT_EQ(Application::ProcessInstance(), nullptr);
  ApplicationConfig config;
  config.version = QStringLiteral("11.0");
  config.sofficePath = QStringLiteral("-");  // no converter: the test needs none
  auto host = Application::Create(config);
  Application::SetProcessInstance(host);
  // True asks for the registered instance, while false below gives a separate application even
  // though one is registered.
  EXPECT_EQ(Application::Connect(true), host);
  ApplicationPtr isolated = Application::Connect(false);
  EXPECT_NE(isolated, host);
  EXPECT_EQ(isolated->Version(), QStringLiteral("11.0"));
  DocumentPtr mine = isolated->Documents()->Add();
  DocumentPtr theirs = host->Documents()->Add();
  // Quit closes the documents of its own application only; the host's document stays open.
  EXPECT_TRUE(isolated->Quit());
  EXPECT_TRUE(mine->IsClosed());
  EXPECT_FALSE(theirs->IsClosed());
  EXPECT_EQ(isolated->Documents()->Count(), 0);
  Application::SetProcessInstance(nullptr);
  // The host is still alive through its local handle, but once it is no longer registered Connect
  // does not find it.
  EXPECT_NE(Application::Connect(true), host);
}

TEST_F(DocumentsTest, QuitWithSaveChangesSavesChangedDocuments) {
  const QString path = CopyOfBlank(QStringLiteral("q.docx"));
  DocumentPtr doc = app->Documents()->Open({.FileName = path});
  // Nothing was edited; the flag alone makes Quit treat the document as changed.
  doc->SetSaved(false);
  const QByteArray before = qntest::ReadFile(path);
  EXPECT_TRUE(app->Quit(wd::wdSaveChanges));
  // The content is the same, but a save raises the revision in the core properties, so the file's
  // bytes differ.
  EXPECT_NE(qntest::ReadFile(path), before);
}

TEST_F(DocumentsTest, OptionsTemplateAndAddIns) {
  EXPECT_TRUE(app->ScreenUpdating());
  app->SetDisplayAlerts(0);
  EXPECT_EQ(app->DisplayAlerts(), 0);
  // Options is fetched anew for the check, so the setting must last beyond one call. The same goes
  // for NormalTemplate below.
  app->Options()->SetWarnBeforeSavingPrintingSendingMarkup(false);
  EXPECT_FALSE(app->Options()->WarnBeforeSavingPrintingSendingMarkup());
  app->NormalTemplate()->SetSaved(false);
  EXPECT_FALSE(app->NormalTemplate()->Saved());
  app->SetVisible(false);
  EXPECT_FALSE(app->Visible());
  EXPECT_EQ(app->COMAddIns()->Count(), 0);
  // The registered name comes back as the item's Description and the flag as its Connect state.
  app->RegisterComAddIn(QStringLiteral("Quillnest"), true);
  EXPECT_EQ(app->COMAddIns()->Count(), 1);
  EXPECT_EQ(app->COMAddIns()->Item(1)->Description(), QStringLiteral("Quillnest"));
  EXPECT_TRUE(app->COMAddIns()->Item(1)->Connect());
  // Items count from 1 here too, so 2 is just past the single entry.
  EXPECT_EQ(KindOf([&] { app->COMAddIns()->Item(2); }), WordError::BadIndex);
}

}  // namespace
