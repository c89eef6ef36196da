// A host site without a host program: it plays the window host of a
// word::Application, turns opened and closed documents into window
// notifications, and records what the framework installs and attaches, so
// tests drive the framework directly.
#pragma once

#include "Control.h"
#include "HostSite.h"
#include "PaneTypes.h"
#include "WordFwd.h"

#include <QStringList>
#include <QVector>

#include <memory>

namespace addin {

class RecordingSite : public IHostSite {
public:
  explicit RecordingSite(word::ApplicationPtr app);
  ~RecordingSite();
  RecordingSite(const RecordingSite&) = delete;
  RecordingSite& operator=(const RecordingSite&) = delete;

  QString Version() const override;
  QVector<word::WindowPtr> Windows() const override { return FWindows; }
  QWidget* FrameOf(const word::WindowPtr&) const override { return nullptr; }
  void AddListener(ISiteListener* listener) override;
  void RemoveListener(ISiteListener* listener) override;
  void Install(AddinUi* ui) override;
  void Uninstall(AddinUi* ui) override;
  void AttachPane(TaskPane* pane, const PaneKindDecl& kind) override;
  void DetachPane(TaskPane* pane) override;

  // "install ribbon|menu", "uninstall", "attach <class> <document>",
  // "detach <class> <document>".
  const QStringList& Log() const { return FLog; }
  void ClearLog() { FLog.clear(); }
  const QVector<AddinUi*>& Installed() const { return FInstalled; }
  QVector<TaskPane*> AttachedPanes() const { return FPanes; }
  int ListenerCount() const { return int(FListeners.size()); }

private:
  class Host;
  void opened(const word::DocumentPtr& doc);
  void closed(const word::DocumentPtr& doc);
  void activated(const word::WindowPtr& window);

  word::ApplicationPtr FApp;
  std::shared_ptr<Host> FHost;
  int FToken = 0;
  QVector<word::WindowPtr> FWindows;
  QVector<word::DocumentPtr> FDocs;  // beside FWindows
  QVector<ISiteListener*> FListeners;
  QVector<AddinUi*> FInstalled;
  QVector<TaskPane*> FPanes;
  QStringList FLog;
};

// When Word's version is not `version`: a new Word of that version, and a
// new site over it in place of the old one.
void UseWordVersion(word::ApplicationPtr& app, std::unique_ptr<RecordingSite>& site, const QString& version);

}  // namespace addin
