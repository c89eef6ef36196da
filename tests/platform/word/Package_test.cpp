// The package layer: part names, content types, relationships, lazy parts,
// raw copies of untouched parts, limits, and the table of damaged files.
#include "DocFixture.h"
#include "Fixtures.h"
#include "OfficeTools.h"
#include "Package.h"
#include "PackageValidator.h"
#include "PartName.h"
#include "RawZip.h"
#include "SmallDocx.h"
#include "WordApi.h"
#include "XmlNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace word;
using namespace word::ooxml;
using wordtest::RawEntry;

namespace {

// ---------------------------------------------------------------- names

TEST(PartName, ResolvesAndRelativises) {
  // Each row gives a source part, a relationship target written in it, and the part name expected.
  // From /word/document.xml the base folder is /word/, so "../customXml/item1.xml" steps up once
  // to /customXml/item1.xml. "../../etc/passwd" needs two steps up where there is one, and the
  // empty string in that row stands for a target that cannot be resolved.
  struct Case {
    const char* source;
    const char* target;
    const char* resolved;
  } cases[] = {
      {"/word/document.xml", "media/image1.png", "/word/media/image1.png"},
      {"/word/document.xml", "../customXml/item1.xml", "/customXml/item1.xml"},
      {"/word/document.xml", "/word/styles.xml", "/word/styles.xml"},
      {"/", "word/document.xml", "/word/document.xml"},
      {"/word/document.xml", "media/a%20b.png", "/word/media/a b.png"},
      {"/word/document.xml", "./theme/../theme/theme1.xml", "/word/theme/theme1.xml"},
      {"/word/document.xml", "../../etc/passwd", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(partname::Resolve(QLatin1String(c.source), QLatin1String(c.target)), QLatin1String(c.resolved))
        << c.source << " + " << c.target;
    // The way back is checked for the four rows with a plain relative target; the absolute,
    // percent-encoded and unresolvable ones are left out. The comparison is between resolved
    // names, not target texts, because "./theme/../theme/theme1.xml" cannot be recovered from
    // /word/theme/theme1.xml.
    if (*c.resolved && !QString::fromLatin1(c.target).contains(QLatin1Char('%')) && *c.target != '/') {
      EXPECT_EQ(partname::Resolve(QLatin1String(c.source), partname::Relative(QLatin1String(c.source), QLatin1String(c.resolved))),
                QLatin1String(c.resolved));
    }
  }
  EXPECT_EQ(partname::RelsPartOf(QStringLiteral("/word/document.xml")), QStringLiteral("/word/_rels/document.xml.rels"));
  // The package itself is the source "/", which has no file name, so its relationships part is
  // just the suffix ".rels" in the top _rels folder.
  EXPECT_EQ(partname::RelsPartOf(QStringLiteral("/")), QStringLiteral("/_rels/.rels"));
  EXPECT_EQ(partname::SourceOfRels(QStringLiteral("/word/_rels/document.xml.rels")), QStringLiteral("/word/document.xml"));
  EXPECT_EQ(partname::Key(QStringLiteral("/Word/Document.XML")), QStringLiteral("/word/document.xml"));
  // Entry names in the archive carry no leading slash, unlike part names. EntryProblem returns a
  // description of what is wrong, so an empty result means the name is accepted.
  for (const char* bad : {"a\\b.xml", "/abs.xml", "word/../x.xml", ""})
    EXPECT_FALSE(partname::EntryProblem(QLatin1String(bad)).isEmpty()) << bad;
  EXPECT_TRUE(partname::EntryProblem(QStringLiteral("word/document.xml")).isEmpty());
}

// ---------------------------------------------------------------- a package in memory

TEST(Package, BuildsSavesAndReopens) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("p.zip"));
  {
    // The block ends the first package's life before the file is reopened, so the checks after it
    // can rest only on what SaveTo wrote.
    auto pkg = Package::CreateEmpty();
    pkg->PutPart(QStringLiteral("/word/document.xml"), QLatin1String(ct::documentMain),
                 QByteArray("<w:document xmlns:w=\"") + ns::w + "\"><w:body/></w:document>");
    pkg->PutPart(QStringLiteral("/word/media/image1.png"), QStringLiteral("image/png"), wordtest::fixtures::Png());
    const QString rid = pkg->Rels(QStringLiteral("/word/document.xml")).AddInternal(rel::Type("image"), QStringLiteral("/word/media/image1.png"));
    EXPECT_EQ(rid, QStringLiteral("rId1"));
    // In this package format the main document is found through the root's officeDocument
    // relationship, not by its path. MainPart is checked after the reopening.
    pkg->Rels(QStringLiteral("/")).AddInternal(rel::Type("officeDocument"), QStringLiteral("/word/document.xml"));
    // Media are named by extension; XML parts get an Override.
    EXPECT_EQ(pkg->Types().DefaultFor(QStringLiteral("png")), QStringLiteral("image/png"));
    EXPECT_TRUE(pkg->Types().HasOverride(QStringLiteral("/word/document.xml")));
    pkg->SaveTo(path);
    // SaveTo moves the package over to the file just written: that file becomes its source, and
    // parts put in memory no longer count as changed.
    EXPECT_EQ(pkg->SourcePath(), path);
    EXPECT_FALSE(pkg->IsChanged(QStringLiteral("/word/document.xml")));
  }
  auto pkg = Package::Open(path);
  EXPECT_EQ(pkg->MainPart(), QStringLiteral("/word/document.xml"));
  EXPECT_EQ(pkg->RelatedPart(QStringLiteral("/word/document.xml"), rel::Type("image")), QStringLiteral("/word/media/image1.png"));
  EXPECT_EQ(pkg->Bytes(QStringLiteral("/Word/Media/IMAGE1.png")), wordtest::fixtures::Png());  // names compare case-insensitively
  // The content types and the relationships parts are in the archive but are not listed as parts.
  // The lists are compared in order, so a different order fails too.
  const QStringList expected{QStringLiteral("/word/document.xml"), QStringLiteral("/word/media/image1.png")};
  EXPECT_EQ(pkg->PartNames(), expected);
  // The archive starts with the content types and the package relationships.
  const auto stored = wordtest::ReadStored(path);
  // An assertion that ends the test is needed here, as the next lines index the first two entries.
  ASSERT_GE(stored.size(), 2);
  EXPECT_EQ(stored[0].name, QStringLiteral("[Content_Types].xml"));
  EXPECT_EQ(stored[1].name, QStringLiteral("_rels/.rels"));
}

TEST(Package, RemovingAPartTakesItsRelationshipsAndOverride) {
  QTemporaryDir dir;
  auto pkg = Package::CreateEmpty();
  pkg->PutPart(QStringLiteral("/word/header1.xml"), ct::Wml("header+xml"), "<w:hdr xmlns:w=\"x\"/>");
  // The relationship is recorded before its target exists in the package; the image is put on the
  // next line, so the two agree by the time of the save.
  pkg->Rels(QStringLiteral("/word/header1.xml")).AddInternal(rel::Type("image"), QStringLiteral("/word/media/i.png"));
  pkg->PutPart(QStringLiteral("/word/media/i.png"), QStringLiteral("image/png"), "png");
  // Saving first gives the package a source file that contains the header and its relationships.
  // The second save then shows that neither is carried over from a.zip once the part is removed.
  pkg->SaveTo(dir.filePath(QStringLiteral("a.zip")));
  pkg->RemovePart(QStringLiteral("/word/header1.xml"));
  EXPECT_FALSE(pkg->HasPart(QStringLiteral("/word/header1.xml")));
  EXPECT_FALSE(pkg->Types().HasOverride(QStringLiteral("/word/header1.xml")));
  pkg->SaveTo(dir.filePath(QStringLiteral("b.zip")));
  QStringList names;
  for (const auto& e : wordtest::ReadStored(dir.filePath(QStringLiteral("b.zip")))) names << e.name;
  EXPECT_FALSE(names.contains(QStringLiteral("word/header1.xml")));
  EXPECT_FALSE(names.contains(QStringLiteral("word/_rels/header1.xml.rels")));
  // The header held the one relationship to this image, yet the image stays: removing a part does
  // not remove the parts it points to.
  EXPECT_TRUE(names.contains(QStringLiteral("word/media/i.png")));
}

// Parts both packages still hold as their files do are compared by the
// CRC and size of their entries; a changed part by its bytes.
TEST(Package, SameBytesComparesStoredEntriesAndChangedParts) {
  QTemporaryDir dir;
  const QString part = QStringLiteral("/word/theme/theme1.xml");
  // Returns a package reopened from the file, not the one that was built, so its theme is still as
  // stored when the comparisons begin. The directory is declared before the packages and so
  // outlives them, which matters as parts are read lazily.
  auto save = [&](const char* file, const QByteArray& theme) {
    auto pkg = Package::CreateEmpty();
    pkg->PutPart(part, QLatin1String(ct::theme), theme);
    pkg->SaveTo(dir.filePath(QLatin1String(file)));
    return Package::Open(dir.filePath(QLatin1String(file)));
  };
  const QByteArray theme = "<a:theme xmlns:a=\"x\" name=\"Office Theme\"/>";
  auto a = save("a.zip", theme), same = save("same.zip", theme);
  // "Office" and "Oddity" both have six letters, so the sizes are equal and the CRC has to tell
  // the two entries apart.
  auto other = save("other.zip", QByteArray(theme).replace("Office", "Oddity"));  // same size
  EXPECT_TRUE(Package::SameBytes(*a, part, *same, part));
  EXPECT_FALSE(Package::SameBytes(*a, part, *other, part));
  // The package now holds the same theme as the first one in memory, while other.zip still has
  // "Oddity" in its entry. Equality here proves that a changed part is compared by its current
  // bytes and not by its old CRC.
  other->PutPart(part, {}, theme);
  EXPECT_TRUE(Package::SameBytes(*a, part, *other, part));
  // The edit is made directly in the parsed tree, so MarkDirty follows to tell the package that
  // the stored entry no longer represents the part. After that the two themes must differ, though
  // both files hold the same bytes.
  same->Dom(part).document_element().attribute("name").set_value("Changed");
  same->MarkDirty(part);
  EXPECT_FALSE(Package::SameBytes(*a, part, *same, part));
}

// Restores the process-wide limits however the test ends.
struct LimitsGuard {
  // This is a copy taken when the guard is built, so the guard must be created before a limit is
  // changed. The destructor can write the values back because DefaultLimits gives access to the
  // live object.
  Package::Limits saved = Package::DefaultLimits();
  ~LimitsGuard() { Package::DefaultLimits() = saved; }
};

// The declared sizes are checked when the package is opened, before any
// part is inflated (PackageMemory_test.cpp measures what that saves).
TEST(Package, XmlLimitsAreEnforcedWhenThePackageIsOpened) {
  // The path is fetched before the limits are lowered, so that whatever the fixture does to
  // produce the file runs under the normal ones.
  const QString blank = wordtest::fixtures::Blank();
  LimitsGuard guard;
  Package::DefaultLimits().maxXmlPart = 2000;  // the content types fit, styles.xml does not
  try {
    Package::Open(blank);
    // ADD_FAILURE records the failure and goes on, where FAIL would return from the test and skip
    // the check of the total limit.
    ADD_FAILURE() << "a package with an XML part over the limit was opened";
  } catch (const WordError& e) {
    EXPECT_EQ(e.kind(), WordError::Damaged);
    EXPECT_TRUE(e.Message().contains(QStringLiteral("word/styles.xml is too large"))) << e.Message().toStdString();
  }
  // The limit per part goes back to normal first; otherwise styles.xml would still exceed 2000 and
  // the error could come from that check instead of the total.
  Package::DefaultLimits() = guard.saved;
  Package::DefaultLimits().maxXmlTotal = 5000;
  try {
    Package::Open(blank);
    ADD_FAILURE() << "the total XML limit was not enforced";
  } catch (const WordError& e) {
    EXPECT_EQ(e.kind(), WordError::Damaged);
    EXPECT_TRUE(e.Message().contains(QStringLiteral("more XML"))) << e.Message().toStdString();
  }
}

// ---------------------------------------------------------------- round trip: untouched parts stay byte-for-byte

struct Input {
  const char* name;
  // Returns the path of the input file, or an empty string when it cannot be produced, with the
  // reason written through the pointer. Functions that cannot fail this way ignore the argument.
  QString (*make)(QString*);
};

QString BlankInput(QString*) { return wordtest::fixtures::Blank(); }

// The blank document with every entry stored, as some writers leave small
// parts: a save must copy them stored, not deflate them anew.
QString StoredInput(QString*) {
  // Static, because the returned path is used after this function ends and a local directory would
  // delete the file on return.
  static QTemporaryDir dir;
  return qntest::WriteFile(dir.filePath(QStringLiteral("stored.docx")),
                           wordtest::RawZip(wordtest::ReadEntries(wordtest::fixtures::Blank())));
}

// Opens a copy of each input, saves it under another name without an edit, and compares the two
// archives entry by entry. Equal content is not enough: the compressed form, method, CRC and time
// must match as well, which shows that an entry was copied and not written anew.
TEST(PackageRoundTrip, UntouchedPartsAreCopiedRaw) {
  const Input inputs[] = {{"blank", BlankInput},
                          {"stored", StoredInput},
                          {"pandoc", wordtest::fixtures::Pandoc},
                          {"libreoffice", wordtest::fixtures::LibreOffice},
                          {"python-docx", wordtest::fixtures::PythonDocx}};
  QTemporaryDir dir;
  auto app = wordtest::NewApplication();
  QString missing;
  for (const Input& in : inputs) {
    QString reason;
    const QString source = in.make(&reason);
    if (source.isEmpty()) {
      // An input that cannot be made is noted and skipped, so the remaining ones are still tested.
      // The collected reasons are handed over after the loop.
      missing += QStringLiteral("%1: %2; ").arg(QLatin1String(in.name), reason);
      continue;
    }
    const QString copy = dir.filePath(QLatin1String(in.name) + QStringLiteral(".docx"));
    QFile::copy(source, copy);
    // These bytes are compared after the save and the close, to show that neither opening nor
    // saving under another name touches the source file.
    const QByteArray before = qntest::ReadFile(copy);
    DocumentPtr doc = app->Documents()->Open({.FileName = copy});
    const QString out = dir.filePath(QLatin1String(in.name) + QStringLiteral("-out.docx"));
    ASSERT_TRUE(doc->SaveAs({.FileName = out}));
    doc->Close();
    EXPECT_EQ(qntest::ReadFile(copy), before) << in.name << ": the input changed";

    const auto a = wordtest::ReadStored(copy);
    const auto b = wordtest::ReadStored(out);
    // Looking entries up by name lets the output have a different order. Only the input's entries
    // are walked, so entries added by the save are not reported here.
    QHash<QString, wordtest::StoredEntry> written;
    for (const auto& e : b) written.insert(e.name, e);
    for (const auto& e : a) {
      // Names ending in a slash are directory entries, which hold no part, so a save may leave
      // them out.
      if (e.name.endsWith(QLatin1Char('/'))) continue;
      // This must stop the test: indexing the hash with a missing name would insert an empty entry
      // and make the comparisons below misleading.
      ASSERT_TRUE(written.contains(e.name)) << in.name << ": " << e.name.toStdString() << " was dropped";
      // The document properties may change with a save, so their content is not compared. The skip
      // comes after the presence check, as they still must not be dropped.
      if (e.name.startsWith(QLatin1String("docProps/"))) continue;
      const auto& w = written[e.name];
      EXPECT_EQ(w.data, e.data) << in.name << ": " << e.name.toStdString();
      EXPECT_EQ(w.method, e.method) << in.name << ": " << e.name.toStdString();
      EXPECT_EQ(w.compressed, e.compressed) << in.name << ": " << e.name.toStdString() << " was recompressed";
      EXPECT_EQ(w.crc, e.crc);
      EXPECT_EQ(w.mtime, e.mtime) << in.name << ": " << e.name.toStdString();
    }
    // The input is validated too, so that warnings already present in a file from another program
    // are not blamed on the save. Errors get no such allowance: the output must pass outright.
    const auto vin = wordtest::ValidatePackage(copy);
    const auto vout = wordtest::ValidatePackage(out);
    EXPECT_TRUE(vout.Ok()) << in.name << "\n" << vout.ToString().toStdString();
    EXPECT_TRUE(wordtest::NewWarnings(vin, vout).isEmpty()) << in.name << "\n" << vout.ToString().toStdString();
  }
  QN_REQUIRE_TOOLS(missing);
}

// ---------------------------------------------------------------- damaged files

QVector<RawEntry> BlankEntries() { return wordtest::ReadEntries(wordtest::fixtures::Blank()); }

// The entries are taken by value, so the caller's list keeps its content. If no entry has the
// name, the list comes back unedited, and the damaged case built from it would fail by opening
// normally.
QVector<RawEntry> With(QVector<RawEntry> entries, const QString& name, const std::function<void(RawEntry&)>& edit) {
  for (auto& e : entries)
    if (e.name == name) edit(e);
  return entries;
}

QVector<RawEntry> Without(QVector<RawEntry> entries, const QString& name) {
  entries.removeIf([&](const RawEntry& e) { return e.name == name; });
  return entries;
}

// Appends without looking at the names already there, which is what lets the cases build archives
// with a repeated or clashing entry name.
QVector<RawEntry> Plus(QVector<RawEntry> entries, const RawEntry& extra) {
  entries.push_back(extra);
  return entries;
}

// One damaged input and the error it must raise. The bytes come from a function, so each archive
// is built when its turn comes. File names must differ, since the cases share one directory, and
// messagePart is a fragment the message must contain.
struct DamagedCase {
  const char* name;
  const char* fileName;
  std::function<QByteArray()> bytes;
  WordError::Kind kind;
  const char* messagePart;
};

TEST(DamagedFiles, RaiseTheRightErrorAndLeaveTheInputAlone) {
  // The lambdas in the table capture these two names by reference, so they must be declared before
  // it and live as long as it does.
  const QString docRels = QStringLiteral("word/_rels/document.xml.rels");
  const QString doc = QStringLiteral("word/document.xml");
  const std::vector<DamagedCase> cases = {
      {"truncated zip", "t.docx", [] { const QByteArray b = qntest::ReadFile(wordtest::fixtures::Blank()); return b.left(b.size() / 2); },
       WordError::Damaged, "zip"},
      {"not a zip at all", "g.docx", [] { return QByteArray("this is not a Word document at all"); }, WordError::Damaged,
       "not a Word document"},
      {"no content types", "c.docx", [] { return wordtest::RawZip(Without(BlankEntries(), QStringLiteral("[Content_Types].xml"))); },
       WordError::Damaged, "[Content_Types].xml"},
      {"relationship to a missing image", "r.docx",
       [&] {
         // The new relationship is slipped in before the closing tag, so the XML stays
         // well-formed. Its target resolves to /word/media/missing.png, and the lack of that part
         // is the sole damage.
         return wordtest::RawZip(With(BlankEntries(), docRels, [](RawEntry& e) {
           e.data.replace("</Relationships>",
                          "<Relationship Id=\"rId99\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                          "relationships/image\" Target=\"media/missing.png\"/></Relationships>");
         }));
       },
       WordError::Damaged, "missing.png"},
      {"DOCTYPE in document.xml", "d.docx",
       [&] {
         // The declaration goes directly before the root element, where XML permits one. The
         // document is therefore still well-formed, and the refusal has to come from the DOCTYPE
         // itself.
         return wordtest::RawZip(With(BlankEntries(), doc, [](RawEntry& e) {
           e.data.replace("<w:document", "<!DOCTYPE w:document [<!ENTITY e \"x\">]><w:document");
         }));
       },
       WordError::Damaged, "DOCTYPE"},
      {"malformed document.xml", "m.docx",
       [&] { return wordtest::RawZip(With(BlankEntries(), doc, [](RawEntry& e) { e.data.replace("</w:body>", ""); })); },
       WordError::Damaged, "well-formed"},
      {"main part missing", "n.docx", [&] { return wordtest::RawZip(Without(BlankEntries(), doc)); }, WordError::Damaged,
       "main document part"},
      {"repeated entry name", "x.docx",
       [&] { return wordtest::RawZip(Plus(BlankEntries(), {doc, "<w:document/>", -1})); }, WordError::Damaged, "twice"},
      {"entry names differing in case only", "y.docx",
       [&] { return wordtest::RawZip(Plus(BlankEntries(), {QStringLiteral("Word/Document.xml"), "<x/>", -1})); },
       WordError::Damaged, "twice"},
      {"entry name climbing out", "z.docx",
       [&] { return wordtest::RawZip(Plus(BlankEntries(), {QStringLiteral("word/../../evil.xml"), "<x/>", -1})); },
       WordError::Damaged, "relative step"},
      {"entry name with a backslash", "b.docx",
       [&] { return wordtest::RawZip(Plus(BlankEntries(), {QStringLiteral("word\\evil.xml"), "<x/>", -1})); },
       WordError::Damaged, "backslash"},
      {"oversize declared part", "o.docx",
       [&] { return wordtest::RawZip(With(BlankEntries(), doc, [](RawEntry& e) { e.declaredSize = 0x7FFFFFF0; })); },
       WordError::Damaged, "too large"},
      {"OLE compound file named .docx", "e.docx",
       [] { return QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'); },
       WordError::Damaged, "neither a Word document package nor a Word 97-2003 document"},
      {"Strict Open XML", "s.docx",
       [&] {
         // Changing the main namespace is enough to mark the document as Strict. The expected kind
         // is NotAvailable, not Damaged, because such a file is valid but of an unsupported
         // variety.
         auto entries = With(BlankEntries(), doc, [](RawEntry& e) {
           e.data.replace("http://schemas.openxmlformats.org/wordprocessingml/2006/main",
                          "http://purl.oclc.org/ooxml/wordprocessingml/main");
         });
         return wordtest::RawZip(entries);
       },
       WordError::NotAvailable, "Strict Open XML documents are not supported"},
      {"an archive that is not a package", "a.odt",
       [] { return wordtest::RawZip({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text", -1}}); },
       WordError::ConverterMissing, "Opening .odt files needs LibreOffice"},
  };
  QTemporaryDir dir;
  ApplicationConfig config;
  // The .odt case expects a missing converter, so this setting keeps the result the same on
  // machines where LibreOffice is installed.
  config.sofficePath = QStringLiteral("-");
  auto app = Application::Create(config);
  for (const auto& c : cases) {
    const QString path = dir.filePath(QLatin1String(c.fileName));
    // Kept in a variable because the same bytes are compared with the file after the failed open.
    const QByteArray bytes = c.bytes();
    qntest::WriteFile(path, bytes);
    try {
      app->Documents()->Open({.FileName = path});
      ADD_FAILURE() << c.name << ": opened";
    } catch (const WordError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.name << ": " << e.Message().toStdString();
      EXPECT_TRUE(e.Message().contains(QLatin1String(c.messagePart))) << c.name << ": " << e.Message().toStdString();
      EXPECT_EQ(e.ClassName(), QStringLiteral("EOleException"));
    }
    EXPECT_EQ(qntest::ReadFile(path), bytes) << c.name << ": the input changed";
    // A failed open must leave no half-made document in the collection. The application is shared
    // by the cases, so one left behind would also upset the counts that follow.
    EXPECT_EQ(app->Documents()->Count(), 0) << c.name;
  }
}

// A damaged part read after the document opened (a header, on first use)
// names the document's file too.
TEST(DamagedFiles, PartsReadLaterNameTheFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("later.docx"));
  // The header's content is a paragraph that is opened but not closed, which makes header1.xml
  // malformed while the main document stays sound.
  wordtest::WriteSmallDocx(path, QStringLiteral("<w:p/><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH1\"/>"
                                                "</w:sectPr>"),
                           {}, {QStringLiteral("<w:p>")});
  ApplicationConfig config;
  config.sofficePath = QStringLiteral("-");
  auto app = Application::Create(config);
  try {
    DocumentPtr doc = app->Documents()->Open({.FileName = path});
    doc->Sections()->Item(1)->Headers()->Item(1)->Range()->Text();
    ADD_FAILURE() << "the damaged header was read";
  } catch (const WordError& e) {
    EXPECT_EQ(e.kind(), WordError::Damaged);
    EXPECT_TRUE(e.Message().contains(path)) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains(QStringLiteral("header1.xml is not well-formed"))) << e.Message().toStdString();
  }
}

TEST(DamagedFiles, ConverterMessageForDocFilesIsExact) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("old.doc"));
  // The same bytes appear in the table above under a .docx name and give Damaged there. Under a
  // .doc name they pass as an old Word document, and the error becomes the missing converter.
  qntest::WriteFile(path, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
  ApplicationConfig config;
  config.sofficePath = QStringLiteral("-");
  try {
    Application::Create(config)->Documents()->Open({.FileName = path});
    FAIL() << "opened";
  } catch (const WordError& e) {
    EXPECT_EQ(e.kind(), WordError::ConverterMissing);
    // The whole message is compared, where the table looks for a fragment, so a change of wording
    // must be made here as well.
    EXPECT_EQ(e.Message(), QStringLiteral("Opening .doc files needs LibreOffice (soffice), which was not found. Install the "
                                          "Debian package libreoffice-writer-nogui, or save the file as .docx."));
  }
}

}  // namespace
