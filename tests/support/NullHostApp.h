// A host without Word for tests: every operation does nothing and answers
// the plain value (no Word application, screen updating on, ".docx" as the
// main extension). A test derives from it and overrides only what it
// records or answers differently.
#pragma once

#include "HostAppInterfaceU.h"

#include <QByteArray>
#include <QString>

namespace qntest {

class TNullHostApp : public IHostApp {
public:
  QString MainExt = QStringLiteral(".docx");

  void AddWordEventListener(const IMSWordEventObserverPtr&) override {}
  void RemoveWordEventListener(const IMSWordEventObserverPtr&) override {}
  void SetScreenUpdating(bool) override {}
  bool GetScreenUpdating() override { return true; }
  word::ApplicationPtr GetWordApp() override { return nullptr; }
  bool CopyOrConvertFile(const QString&, const QString&) override { return false; }
  bool IsFileTypeSupported(const QString&, bool) override { return false; }
  void EnsurePaneOfControlVisible(QWidget*) override {}
  bool ActivateOpenedProjectWorkingDoc(const QString&) override { return false; }
  void ShowProjectPanes() override {}
  bool OpenProjectFile(const QString&) override { return false; }
  void ActivateTabsPane() override {}
  void CloseWordDocuments(const QString&) override {}
  QByteArray GetDefaultDocumentTemplate() override { return {}; }
  bool IsHostAvailable() override { return true; }
  bool IsWordWindowForeground() override { return true; }
  TQnProject* GetProjectByProjectFileName(const QString&) override { return nullptr; }
  QString GetMainDocExt(bool aIncludeDot) override { return aIncludeDot ? MainExt : MainExt.mid(1); }
};

}  // namespace qntest
