// A project for demos of the Word layer's dialogs: a project file in a
// temporary folder with the default structure, closed and removed at the end.
#pragma once

#include "DocsDbU.h"
#include "QnProjectU.h"

#include <QTemporaryDir>

#include <memory>

class TDemoProject {
public:
  TDemoProject() {
    Db->OpenDatabase(FFile, true, true);
    Prj = std::make_unique<TQnProject>(FFile, QString(), Db);
    Prj->CreateDefaultProjectStructure();
  }
  ~TDemoProject() {
    Prj.reset();
    Db->CloseDatabase();
  }
  TDemoProject(const TDemoProject&) = delete;
  TDemoProject& operator=(const TDemoProject&) = delete;

  QString Path(const QString& aName) const { return FDir.filePath(aName); }

private:
  QTemporaryDir FDir;
  QString FFile = FDir.filePath(QStringLiteral("The Lighthouse.qnprj"));

public:
  std::shared_ptr<TDocsDb> Db = std::make_shared<TDocsDb>();
  std::unique_ptr<TQnProject> Prj;
};
