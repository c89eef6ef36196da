// TQnDocImporter: turns one outside file into a new project document (the
// node's properties and its content). The base fills what every importer
// shares (name, type, where it came from, the file's times and, when asked,
// its bytes); each importer adds the content and text of its kind of file.
//
// An importer class is named by a small descriptor (TQnDocImporterClass):
// its name, whether it accepts a file, and how to make one. The registry
// (QnDocImporterClassListU.h) keeps descriptors; the import dialog makes an
// importer for one file, calls ImportDoc once and frees it.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QBuffer;
class TQnDoc;
class TQnProject;

// Passed through the registry and the importers unchanged; no importer
// reads it yet.
struct TQnImportOptions {};

class TQnDocImporter {
public:
  virtual ~TQnDocImporter() = default;

  // Fills aTargetDoc and, when given, aDocContent from aSrcFile. The caller
  // has given aTargetDoc its document id. The base sets the extension (with
  // its dot), the title (the file name without folder and extension),
  // dtNormal, IncludedInOutput, ImportedFrom and, when the file exists, its
  // local creation and last-write times (now when they cannot be read),
  // CreatedTime, the content's modified time and ImportedTime; with
  // aDocContent the file's bytes are loaded into it. True, unless the file
  // exists and its bytes cannot be read.
  virtual bool ImportDoc(TQnProject* aPrj, TQnDoc* aTargetDoc, QBuffer* aDocContent, const QString& aSrcFile,
                         const TQnImportOptions& aOptions);

protected:
  // The whole file, or nothing when it cannot be read.
  static bool ReadFileBytes(const QString& aFileName, QByteArray& aBytes);
  // The bytes become the buffer's content, read from its start.
  static void LoadBuffer(QBuffer& aBuffer, const QByteArray& aBytes);
  // The file exists as a file (a folder is no file to import).
  static bool SourceExists(const QString& aSrcFile);
};

// What stands for an importer class: its name, the test whether it takes a
// file, and the making of an instance. Descriptors live as long as the
// process; the registry compares them by address.
struct TQnDocImporterClass {
  QString Name;
  std::function<bool(const QString& aFileName)> Supports;
  std::function<std::unique_ptr<TQnDocImporter>()> Create;
};

// The descriptor of an importer class T, which has a static ClassName() and
// a static Supports(aFileName) and can be made without arguments.
template <typename T>
const TQnDocImporterClass& QnDocImporterClassOf() {
  static const TQnDocImporterClass cls{
      T::ClassName(), [](const QString& aFileName) { return T::Supports(aFileName); },
      [] { return std::unique_ptr<TQnDocImporter>(std::make_unique<T>()); }};
  return cls;
}
