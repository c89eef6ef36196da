// What the importer tests stand on: a host whose Word is a stand-in
// application, a real project file to import into, and a look at the
// temporary folder (no import may leave a file there).
#pragma once

#include "DocsDbU.h"
#include "NullHostApp.h"
#include "QnDocImporterBaseU.h"
#include "QnProjectU.h"
#include "WordApi.h"

#include <QBuffer>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace importtest {

// A host with a Word: the stand-in application given (nil for none); its
// main extension is the one that Word's version makes the default.
class TStandInHost : public qntest::TNullHostApp {
public:
  explicit TStandInHost(word::ApplicationPtr aApp) : FApp(std::move(aApp)) {}
  word::ApplicationPtr GetWordApp() override { return FApp; }
  void SetScreenUpdating(bool aValue) override { ScreenUpdating = aValue; }
  bool GetScreenUpdating() override { return ScreenUpdating; }
  bool ScreenUpdating = true;
  QString GetMainDocExt(bool aIncludeDot) override;

private:
  word::ApplicationPtr FApp;
};

// Installs a host for its lifetime (nil app: a host without Word; no
// scope at all: no host) and puts the previous one back.
class THostScope {
public:
  explicit THostScope(word::ApplicationPtr aApp);
  ~THostScope();
  TStandInHost& Host() { return *FHost; }

private:
  std::shared_ptr<TStandInHost> FHost;
  IHostAppPtr FPrevious;
};

// A new project file in a private folder, with the project object over it.
class TProjectFixture {
public:
  TProjectFixture();
  ~TProjectFixture();
  QString File(const QString& aName) const { return FDir.filePath(aName); }
  // Writes the bytes to a file of the folder and returns its path.
  QString Write(const QString& aName, const QByteArray& aBytes) const { return qntest::WriteFile(File(aName), aBytes); }
  // A new node under the root with a new id, as the import dialog makes it.
  TQnDoc* NewDoc();
  TDocsDb& Db() { return *FDb; }
  TQnProject* Project() { return FPrj.get(); }
  // The first column of the first row (of a statement with one parameter,
  // aDocId, or none).
  qint64 QueryInt(const QString& aSql, qint64 aDocId);
  qint64 QueryInt(const QString& aSql);
  // The first column of every row, as text.
  QStringList QueryTexts(const QString& aSql);
  // The index rows of a document: "page:text" per row, by page.
  QStringList IndexRows(qint64 aDocId);

private:
  QTemporaryDir FDir;
  std::shared_ptr<TDocsDb> FDb;
  std::unique_ptr<TQnProject> FPrj;
};

// Imports with a fresh instance of the importer class T; the content goes
// into aContent.
template <typename T>
bool Import(TProjectFixture& aFixture, TQnDoc* aDoc, QBuffer& aContent, const QString& aFile) {
  T importer;
  return importer.ImportDoc(aFixture.Project(), aDoc, &aContent, aFile, TQnImportOptions{});
}

// The entries of the temporary folder, for before-and-after comparisons
// (without the converter profile a Word keeps while it runs).
QStringList TempEntries();

}  // namespace importtest
