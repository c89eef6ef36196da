// OLE compound files are judged by what they hold, whatever their name: an
// encrypted (password-protected) document is refused at once and says so,
// with or without LibreOffice, and without starting it; a Word 97-2003
// document is converted as a .doc, and without LibreOffice gets the
// converter's own message for .doc files; another kind of compound file
// named like a Word package is damaged.
#include "CompoundFileWriter.h"
#include "Fixtures.h"
#include "OfficeTools.h"
#include "QnTestSupport.h"
#include "WordApi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace word;

namespace {

// Compared whole with EXPECT_EQ, so any rewording in the converter breaks the test. The same text
// is expected for old.rtf and for a file with no extension, so the ".doc" in it has to come from
// the file's content and not from its name.
const QString kDocMessage = QStringLiteral(
    "Opening .doc files needs LibreOffice (soffice), which was not found. Install the Debian package "
    "libreoffice-writer-nogui, or save the file as .docx.");

// Both streams hold one repeated byte, so nothing here can really be decrypted. The stream names
// are all that tells this package from another compound file.
QByteArray EncryptedPackage() {
  return wordtest::CompoundFile({{QStringLiteral("EncryptionInfo"), QByteArray(4096, '\x04')},
                                 {QStringLiteral("EncryptedPackage"), QByteArray(4096, '\x5A')}});
}

// The flag reaches only the WordDocument stream; the table stream is the same both ways. A test
// that passes true and one that passes false therefore differ in nothing but what that stream says
// about encryption.
QByteArray Word97(bool encrypted) {
  return wordtest::CompoundFile({{QStringLiteral("WordDocument"), wordtest::WordDocumentStream(encrypted)},
                                 {QStringLiteral("1Table"), QByteArray(4096, '\0')}});
}

// A converter that marks that it ran and hands out a blank .docx.
QString WriteMarkingConverter(const QString& dir) {
  const QString path = QDir(dir).filePath(QStringLiteral("marking-soffice"));
  // The --version answer comes before the touch, so asking whether the program works leaves no
  // "ran" file and only a conversion does. The loop keeps the argument that follows --outdir, and
  // the result must be called in.docx there. Both paths go in through one arg() call, so a "%2"
  // inside the first path is not replaced by the second.
  qntest::WriteFile(path, QStringLiteral("#!/bin/sh\n"
                                         "for a in \"$@\"; do [ \"$a\" = --version ] && exit 0; done\n"
                                         "touch '%1/ran'\n"
                                         "prev=; for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=\"$a\"; prev=\"$a\"; done\n"
                                         "cp '%2' \"$out/in.docx\"\n")
                              .arg(dir, wordtest::fixtures::Blank())
                              .toUtf8());
  // Without the execute bit the script could not be started, and the tests would see a missing
  // converter instead of a working one.
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return path;
}

struct Refusal {
  WordError::Kind kind;
  QString message;
};

// An open that succeeds returns kind -1 with the message "opened", so the caller's comparison
// fails and prints a readable reason instead of the test stopping here.
Refusal OpenRefusal(const ApplicationPtr& app, const QString& path) {
  try {
    app->Documents()->Open({.FileName = path});
  } catch (const WordError& e) {
    return {e.kind(), e.Message()};
  }
  return {WordError::Kind(-1), QStringLiteral("opened")};
}

class CompoundFiles : public ::testing::Test {
protected:
  QString Write(const QString& name, const QByteArray& bytes) {
    return qntest::WriteFile(dir.filePath(name), bytes);
  }
  // gtest builds a new fixture for each test, so a "ran" file or a document from one test is not
  // seen by the next.
  QTemporaryDir dir;
};

TEST_F(CompoundFiles, EncryptedDocumentsAreRefusedAtOnceSayingSo) {
  // Must be the same path as the one the script touches, "ran" in the folder given to
  // WriteMarkingConverter.
  const QString marker = dir.filePath(QStringLiteral("ran"));
  struct Setup {
    const char* name;
    ApplicationPtr app;
  } setups[] = {
      {"without LibreOffice", Application::Create({.sofficePath = QStringLiteral("-")})},
      {"with a converter", Application::Create({.sofficePath = WriteMarkingConverter(dir.path())})},
      {"with whatever this machine has", Application::Create()},
  };
  const std::vector<std::pair<QString, QByteArray>> files = {
      {QStringLiteral("secret.docx"), EncryptedPackage()},
      {QStringLiteral("secret.doc"), EncryptedPackage()},
      {QStringLiteral("secret"), EncryptedPackage()},
      {QStringLiteral("locked.doc"), Word97(true)},
      {QStringLiteral("locked.docx"), Word97(true)},
  };
  // Three setups with five files give fifteen rounds. Each round writes its file again, so the
  // byte comparison at its end starts from known content.
  for (const Setup& s : setups) {
    for (const auto& [name, bytes] : files) {
      SCOPED_TRACE(std::string(s.name) + " " + name.toStdString());
      const QString path = Write(name, bytes);
      const Refusal r = OpenRefusal(s.app, path);
      // With the converter turned off this must still be NotAvailable and not ConverterMissing:
      // the check for encryption has to come before the question whether LibreOffice is there.
      EXPECT_EQ(r.kind, WordError::NotAvailable) << r.message.toStdString();
      EXPECT_TRUE(r.message.contains(path)) << r.message.toStdString();
      EXPECT_TRUE(r.message.contains(QStringLiteral("encrypted with a password"))) << r.message.toStdString();
      EXPECT_FALSE(r.message.contains(QStringLiteral("LibreOffice"))) << r.message.toStdString();
      // Inserting a file into an open document is a second way to read it and must refuse it with
      // the same kind and wording.
      DocumentPtr target = s.app->Documents()->Add();
      try {
        target->Content()->InsertFile({.FileName = path});
        ADD_FAILURE() << "inserted";
      } catch (const WordError& e) {
        EXPECT_EQ(e.kind(), WordError::NotAvailable) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("encrypted with a password"))) << e.Message().toStdString();
      }
      target->Close(wd::wdDoNotSaveChanges);
      EXPECT_EQ(qntest::ReadFile(path), bytes);
    }
    // The target documents were closed in the loop, so anything left here would come from a
    // refused open.
    EXPECT_EQ(s.app->Documents()->Count(), 0);
  }
  // Only the setup with the marking script can create this file; the real LibreOffice of the third
  // setup leaves no such trace.
  EXPECT_FALSE(QFileInfo::exists(marker)) << "the converter was started for an encrypted file";
}

TEST_F(CompoundFiles, WordDocumentsAreConvertedAsDocWhateverTheirName) {
  auto without = Application::Create({.sofficePath = QStringLiteral("-")});
  auto with = Application::Create({.sofficePath = WriteMarkingConverter(dir.path())});
  for (const QString& name : {QStringLiteral("old.docx"), QStringLiteral("old.doc"), QStringLiteral("old.dotx"),
                              QStringLiteral("old.rtf"), QStringLiteral("old")}) {
    SCOPED_TRACE(name.toStdString());
    const QString path = Write(name, Word97(false));
    const Refusal r = OpenRefusal(without, path);
    EXPECT_EQ(r.kind, WordError::ConverterMissing);
    EXPECT_EQ(r.message, kDocMessage);

    // Clears the mark of the previous name, so that the check after Open proves a conversion for
    // this one. On the first pass there is nothing to remove and the result is ignored.
    QFile::remove(dir.filePath(QStringLiteral("ran")));
    DocumentPtr doc = with->Documents()->Open({.FileName = path});
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("ran"))));
    // The script hands out the blank document, whose text is a single paragraph mark. Getting it
    // back shows that the converter's result was read.
    EXPECT_EQ(doc->Content()->Text(), QStringLiteral("\r"));
    doc->Close(wd::wdDoNotSaveChanges);
  }
}

TEST_F(CompoundFiles, OtherCompoundFilesNamedLikeWordPackagesAreDamaged) {
  // A working converter is given so that the refusal cannot be put down to a missing one.
  auto app = Application::Create({.sofficePath = WriteMarkingConverter(dir.path())});
  // The first file is a complete compound file without a WordDocument stream. The second is the
  // signature and zeros, 8 + 504 = 512 bytes, with no streams to look at.
  const std::vector<std::pair<QString, QByteArray>> files = {
      {QStringLiteral("book.docx"), wordtest::CompoundFile({{QStringLiteral("Workbook"), QByteArray(4096, '\1')}})},
      {QStringLiteral("header-only.docm"), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0')},
  };
  for (const auto& [name, bytes] : files) {
    const QString path = Write(name, bytes);
    const Refusal r = OpenRefusal(app, path);
    EXPECT_EQ(r.kind, WordError::Damaged) << name.toStdString();
    EXPECT_TRUE(r.message.contains(path)) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QStringLiteral("neither a Word document package nor a Word 97-2003 document")))
        << r.message.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("ran"))));
}

// LibreOffice's own .doc, renamed .docx: read as the Word 97-2003 document it is.
TEST_F(CompoundFiles, RenamedDocOpensThroughLibreOffice) {
  QN_REQUIRE_TOOLS(wordtest::MissingSoffice());
  auto app = Application::Create();
  DocumentPtr doc = app->Documents()->Add();
  doc->Content()->SetText(QStringLiteral("Written as a Word 97 document."));
  const QString docx = dir.filePath(QStringLiteral("source.docx"));
  doc->SaveAs({.FileName = docx});
  doc->Close();
  const QString out = dir.filePath(QStringLiteral("out"));
  QDir().mkpath(out);
  ASSERT_EQ(wordtest::libreoffice::Convert({docx}, QStringLiteral("doc:MS Word 97"), out), QString());
  const QString renamed = dir.filePath(QStringLiteral("renamed.docx"));
  // The copy keeps the .doc bytes and changes only the name. QFile::copy returns false if the
  // target exists, so a stale file cannot pass for the copy.
  ASSERT_TRUE(QFile::copy(QDir(out).filePath(QStringLiteral("source.doc")), renamed));

  DocumentPtr opened = app->Documents()->Open({.FileName = renamed});
  // SetText was given no paragraph mark; the "\r" is the one that ends the document's last
  // paragraph.
  EXPECT_EQ(opened->Content()->Text(), QStringLiteral("Written as a Word 97 document.\r"));
  opened->Close(wd::wdDoNotSaveChanges);
}

}  // namespace
