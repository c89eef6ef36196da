#include "RecordingSite.h"

#include "TaskPane.h"
#include "WordApi.h"

namespace addin {

class RecordingSite::Host : public word::HeadlessWindowHost {
public:
  explicit Host(RecordingSite* site) : FSite(site) {}
  void documentOpened(const word::DocumentPtr& doc) override {
    HeadlessWindowHost::documentOpened(doc);
    if (FSite) FSite->opened(doc);
  }
  void documentClosed(const word::DocumentPtr& doc) override {
    if (FSite) FSite->closed(doc);
    HeadlessWindowHost::documentClosed(doc);
  }
  RecordingSite* FSite;
};

RecordingSite::RecordingSite(word::ApplicationPtr app) : FApp(std::move(app)), FHost(std::make_shared<Host>(this)) {
  FApp->SetWindowHost(FHost);
  word::AppEventHandlers h;
  h.WindowActivate = [this](word::DocumentPtr, word::WindowPtr window) { activated(window); };
  FToken = FApp->Events().Connect(h);
}

RecordingSite::~RecordingSite() {
  FHost->FSite = nullptr;
  FApp->Events().Disconnect(FToken);
  FApp->SetWindowHost(nullptr);
}

QString RecordingSite::Version() const { return FApp->Version(); }

void RecordingSite::AddListener(ISiteListener* listener) {
  if (!FListeners.contains(listener)) FListeners.push_back(listener);
}

void RecordingSite::RemoveListener(ISiteListener* listener) { FListeners.removeAll(listener); }

void RecordingSite::Install(AddinUi* ui) {
  FInstalled.push_back(ui);
  FLog << (ui->useRibbon ? QStringLiteral("install ribbon") : QStringLiteral("install menu"));
}

void RecordingSite::Uninstall(AddinUi* ui) {
  FInstalled.removeAll(ui);
  FLog << QStringLiteral("uninstall");
}

namespace {
QString Describe(TaskPane* pane) {
  QString doc;
  if (auto w = pane->WindowObj()) doc = w->Document()->Name();
  return pane->Kind().paneClassName + u' ' + doc;
}
}  // namespace

void RecordingSite::AttachPane(TaskPane* pane, const PaneKindDecl&) {
  FPanes.push_back(pane);
  FLog << QStringLiteral("attach ") + Describe(pane);
}

void RecordingSite::DetachPane(TaskPane* pane) {
  FPanes.removeAll(pane);
  FLog << QStringLiteral("detach ") + Describe(pane);
}

void RecordingSite::opened(const word::DocumentPtr& doc) {
  auto window = doc->ActiveWindow();
  FDocs.push_back(doc);
  FWindows.push_back(window);
  for (ISiteListener* l : QVector<ISiteListener*>(FListeners)) l->WindowCreated(window);
}

void RecordingSite::closed(const word::DocumentPtr& doc) {
  const int at = FDocs.indexOf(doc);
  if (at < 0) return;
  auto window = FWindows[at];
  for (ISiteListener* l : QVector<ISiteListener*>(FListeners)) l->WindowClosing(window);
  FDocs.removeAt(at);
  FWindows.removeAt(at);
}

void RecordingSite::activated(const word::WindowPtr& window) {
  for (ISiteListener* l : QVector<ISiteListener*>(FListeners)) l->WindowActivated(window);
}

void UseWordVersion(word::ApplicationPtr& app, std::unique_ptr<RecordingSite>& site, const QString& version) {
  if (app && version == app->Version()) return;
  site.reset();
  word::ApplicationConfig config;
  config.version = version;
  app = word::Application::Create(config);
  site = std::make_unique<RecordingSite>(app);
}

}  // namespace addin
