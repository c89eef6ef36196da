// Helpers of the export tests: a real project file with the default
// folders, documents added with stored content, a fake index exporter, and
// looks at what an export left on disk.
#pragma once

#include "DocsDbU.h"
#include "QnExporterU.h"
#include "QnProjectU.h"
#include "ZuScriptedMsgBoxPresenterU.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace exporttest {

// A project file in a folder of its own, its default folders saved, and the
// message boxes answered by a script while it lives.
class TExportProject {
public:
  // aDb: the project file's object (a derived one that fails on request);
  // a plain TDocsDb without.
  explicit TExportProject(std::shared_ptr<TDocsDb> aDb = nullptr);
  ~TExportProject();
  TExportProject(const TExportProject&) = delete;
  TExportProject& operator=(const TExportProject&) = delete;

  // A normal document appended under aParent and saved, with the content
  // stored unless it is null.
  TQnDoc* AddDoc(TQnDoc* aParent, const QString& aTitle, const QByteArray& aContent,
                 const QString& aExt = QStringLiteral(".docx"));
  // A document whose content differs from every other one's.
  TQnDoc* AddDoc(TQnDoc* aParent, const QString& aTitle);
  TQnDoc* AddFolder(TQnDoc* aParent, const QString& aTitle);
  TQnDoc* Drafts() const;
  // What the project file holds for the document.
  QByteArray StoredContent(const TQnDoc* aDoc) const;
  // A path below the test's folder (not yet made).
  QString Path(const QString& aName) const { return Dir.filePath(aName); }
  TQnExportOptions Options(TQnDoc* aBranch, const QString& aTarget, bool aVisibleOnly = false);
  // The messages of the boxes shown so far.
  QStringList Boxes() const;

  QTemporaryDir Dir;
  std::shared_ptr<TDocsDb> Db;
  std::unique_ptr<TQnProject> Prj;
  std::shared_ptr<TScriptedMsgBoxPresenter> MsgBoxes = std::make_shared<TScriptedMsgBoxPresenter>();

private:
  TQnDoc* NewNode(TQnDoc* aParent, const QString& aTitle, TQnDocType aType);
  std::shared_ptr<IMsgBoxPresenter> FPreviousPresenter;
  int FCounter = 0;
};

// Every file and folder below aFolder by its relative path, folders with a
// trailing '/', sorted; hidden entries included.
QStringList ListTree(const QString& aFolder);

// An index exporter that writes Content into a new temporary file with
// Ext, and notes each document's LastExportedFile it finds below the branch
// (as the outline report reads them).
class TFakeIndexExporter : public TQnExporter {
public:
  bool DoExport(TQnExportOptions& aOptions) override;

  std::function<void()> OnExport;  // called first
  QByteArray Content = "INDEX";
  QString Ext = QStringLiteral(".docx");
  bool Succeed = true;
  int Calls = 0;
  QStringList SeenLinks;  // "title=path"
  QString Produced;
};

}  // namespace exporttest
