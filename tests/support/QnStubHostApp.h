// A host that answers every question with "nothing": no Word, no panes, no
// projects. Tests derive from it and override what they look at. Header
// only: a test that includes it links the model (where IHostApp lives).
#pragma once

#include "HostAppInterfaceU.h"

class TQnStubHostApp : public IHostApp {
public:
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
  QString GetMainDocExt(bool aIncludeDot) override {
    return aIncludeDot ? QStringLiteral(".docx") : QStringLiteral("docx");
  }
};
