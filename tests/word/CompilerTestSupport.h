// What the compiler tests stand on: a real project file with documents
// whose contents are .docx files made with the Word stand-in, a working
// document opened from a temporary .docx in a stand-in application, a host
// that records screen updating and application services that count the
// busy cursor.
#pragma once

#include "DocFixture.h"
#include "DocsDbU.h"
#include "NullHostApp.h"
#include "NativeDocCompilerMSWordU.h"
#include "QnAppServicesU.h"
#include "QnProjectOperatorU.h"
#include "QnProjectU.h"
#include "WordApi.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace compilertest {

// Records every screen-updating switch; the rest of the host is not used.
class TScreenHost : public qntest::TNullHostApp {
public:
  QList<bool> Switches;
  bool ScreenUpdating = true;

  void SetScreenUpdating(bool aValue) override {
    Switches << aValue;
    ScreenUpdating = aValue;
  }
  bool GetScreenUpdating() override { return ScreenUpdating; }
};

// Counts the busy cursor (depth 0: the cursor is normal), records the error
// alerts and hands out the compiler a test gives it.
class TCursorServices : public IQnAppServices {
public:
  int BusyDepth = 0;
  int BusyCalls = 0;
  IQnDocCompiler* Compiler = nullptr;
  QString GetMainDocExt(bool aIncludeDot) override { return aIncludeDot ? QStringLiteral(".docx") : "docx"; }
  bool IsNativeExt(const QString& aExt) override { return aExt.toLower() == QStringLiteral(".docx"); }
  void Busy() override { ++BusyDepth, ++BusyCalls; }
  void UnBusy() override { --BusyDepth; }
  void ShowInfoAlert(const QString&, const QString&) override {}
  QStringList ErrorAlerts;
  void ShowErrorAlert(const QString& aMessage, const QString&) override { ErrorAlerts << aMessage; }
  TQnUserData* GetUserData() override { return nullptr; }
  IQnDocCompiler* NativeDocCompiler() override { return Compiler; }
};

// Hands out one document (or none) for every project file it is asked for.
class TFixedLookup : public IWorkingWordDocLookup {
public:
  word::ApplicationPtr App;
  word::DocumentPtr Doc;
  QStringList Asked;
  word::DocumentPtr GetWorkingWordDocumentByProjectFileName(const QString& aPrjFileName) override {
    Asked << aPrjFileName;
    return Doc;
  }
  word::ApplicationPtr GetWordApp() override { return App; }
};

// Installs the host and the services for the test's lifetime.
class TInstalledFakes {
public:
  std::shared_ptr<TScreenHost> Host = std::make_shared<TScreenHost>();
  std::shared_ptr<TCursorServices> Services = std::make_shared<TCursorServices>();
  TInstalledFakes() : FPrevHost(SetHostApp(Host)), FPrevServices(SetQnAppServices(Services)) {}
  ~TInstalledFakes() {
    SetHostApp(FPrevHost);
    SetQnAppServices(FPrevServices);
  }
  TInstalledFakes(const TInstalledFakes&) = delete;
  TInstalledFakes& operator=(const TInstalledFakes&) = delete;

private:
  IHostAppPtr FPrevHost;
  std::shared_ptr<IQnAppServices> FPrevServices;
};

// A project file "Novel.qnprj" in a temporary folder, opened and loaded, and
// its working document "Novel_QNTempWorking.docx" open in a stand-in Word
// of the given version.
class TCompileProject {
public:
  explicit TCompileProject(const QString& aWordVersion = QStringLiteral("16.0"));
  ~TCompileProject();
  TCompileProject(const TCompileProject&) = delete;
  TCompileProject& operator=(const TCompileProject&) = delete;

  // A .docx of the paragraphs under the folder, written as the document's
  // stored content.
  TQnDoc* AddDocx(TQnDoc* aParent, const QString& aTitle, const QStringList& aParas,
                  TQnBreakType aBreak = TQnBreakType::btNoBreak, const QString& aExt = QStringLiteral(".docx"));
  // A .docx whose styles part also defines the paragraph style aStyleName.
  TQnDoc* AddDocxWithStyle(TQnDoc* aParent, const QString& aTitle, const QString& aStyleName);
  // A document whose stored content is aBytes as they are.
  TQnDoc* AddRaw(TQnDoc* aParent, const QString& aTitle, const QString& aExt, const QByteArray& aBytes);
  TQnDoc* AddFolder(TQnDoc* aParent, const QString& aTitle);
  // A document whose stored content is the file aFile.
  TQnDoc* AddFile(TQnDoc* aParent, const QString& aTitle, const QString& aExt, TQnBreakType aBreak,
                  const QString& aFile);

  // Every document under aParent, all filters off.
  TQnDocList Sources(TQnDoc* aParent) const;
  // All options on but the table of contents at the end.
  static TQnCompileOptions AllOn(TQnDoc* aParent);

  QString Path(const QString& aName) const { return FDir.filePath(aName); }
  // The working document's file as saved.
  QString WorkingFile() const { return FWorkingFile; }

  QTemporaryDir FDir;
  word::ApplicationPtr App;
  word::DocumentPtr WorkingDoc;
  std::shared_ptr<TDocsDb> Db = std::make_shared<TDocsDb>();
  std::unique_ptr<TQnProject> Prj;
  TQnDoc* Drafts = nullptr;
  std::shared_ptr<TFixedLookup> Lookup = std::make_shared<TFixedLookup>();

private:
  QString MakeDocx(const QStringList& aParas);

  QString FWorkingFile;
  int FFiles = 0;
};

}  // namespace compilertest
