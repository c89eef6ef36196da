#include "HostSiteImpl.h"

#include "DocumentView.h"
#include "FrameWindow.h"
#include "HostCommands.h"
#include "TaskPane.h"
#include "WordApi.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace host {

namespace {

// The Word layer holds its host by shared_ptr; the site may go first.
class SiteWindowHost : public word::WindowHost {
public:
  explicit SiteWindowHost(HostSite* site) : FSite(site) {}
  void documentOpened(const word::DocumentPtr& doc) override {
    if (FSite) FSite->documentOpened(doc);
  }
  void documentClosed(const word::DocumentPtr& doc) override {
    if (FSite) FSite->documentClosed(doc);
  }
  void contentChanged(const word::DocumentPtr& doc, int fromPos) override {
    if (FSite) FSite->contentChanged(doc, fromPos);
  }
  void refreshAll() override {
    if (FSite) FSite->refreshAll();
  }
  void selectionChanged(const word::WindowPtr& window) override {
    if (FSite) FSite->selectionChanged(window);
  }
  void viewChanged(const word::WindowPtr& window) override {
    if (FSite) FSite->viewChanged(window);
  }
  void scrollIntoView(const word::WindowPtr& window, int start, int end, bool atStart) override {
    if (FSite) FSite->scrollIntoView(window, start, end, atStart);
  }
  void setFocus(const word::WindowPtr& window) override {
    if (FSite) FSite->setFocus(window);
  }
  // Plain text and the document itself, as Word puts a copied range.
  void setClipboard(const QString& text, const QByteArray& docx) override {
    auto* data = new QMimeData;
    data->setText(text);
    if (!docx.isEmpty())
      data->setData(QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document"), docx);
    QApplication::clipboard()->setMimeData(data);
  }
  bool isForeground() override { return FSite && FSite->isForeground(); }

  QPointer<HostSite> FSite;
};

}  // namespace

HostSite::HostSite(word::ApplicationPtr app, HostCommands& commands)
    : FApp(std::move(app)), FCommands(commands), FWindowHost(std::make_shared<SiteWindowHost>(this)) {
  word::AppEventHandlers h;
  h.WindowActivate = [this](word::DocumentPtr, word::WindowPtr window) { activated(window); };
  FEventsToken = FApp->Events().Connect(h);
}

HostSite::~HostSite() {
  static_cast<SiteWindowHost*>(FWindowHost.get())->FSite = nullptr;
  FApp->Events().Disconnect(FEventsToken);
  for (const Entry& e : FEntries)
    if (e.frame) e.frame->OnActivated = nullptr;  // deleting one activates the next
  for (const Entry& e : FEntries) delete e.frame.data();
}

QString HostSite::Version() const { return FApp->Version(); }

QVector<word::WindowPtr> HostSite::Windows() const {
  QVector<word::WindowPtr> out;
  for (const Entry& e : FEntries) out << e.window;
  return out;
}

int HostSite::indexOf(const word::WindowPtr& window) const {
  for (int i = 0; i < FEntries.size(); ++i)
    if (FEntries[i].window == window) return i;
  return -1;
}

FrameWindow* HostSite::frameOfWindow(const word::WindowPtr& window) const {
  const int i = indexOf(window);
  return i < 0 ? nullptr : FEntries[i].frame.data();
}

QWidget* HostSite::FrameOf(const word::WindowPtr& window) const { return frameOfWindow(window); }

QVector<FrameWindow*> HostSite::Frames() const {
  QVector<FrameWindow*> out;
  for (const Entry& e : FEntries)
    if (e.frame) out << e.frame.data();
  return out;
}

FrameWindow* HostSite::FrameFor(const word::DocumentPtr& doc) const {
  for (const Entry& e : FEntries)
    if (e.doc == doc) return e.frame.data();
  return nullptr;
}

FrameWindow* HostSite::ActiveFrame() const { return FActive.data(); }

template <class F>
void HostSite::tell(F&& f) {
  for (addin::ISiteListener* l : QVector<addin::ISiteListener*>(FListeners))
    if (FListeners.contains(l)) f(l);
}

void HostSite::AddListener(addin::ISiteListener* listener) {
  if (!FListeners.contains(listener)) FListeners.push_back(listener);
}

void HostSite::RemoveListener(addin::ISiteListener* listener) { FListeners.removeAll(listener); }

void HostSite::Install(addin::AddinUi* ui) {
  if (FInstalled.contains(ui)) return;
  FInstalled.push_back(ui);
  for (FrameWindow* f : Frames()) f->Install(ui);
}

void HostSite::Uninstall(addin::AddinUi* ui) {
  FInstalled.removeAll(ui);
  for (FrameWindow* f : Frames()) f->Uninstall(ui);
}

void HostSite::AttachPane(addin::TaskPane* pane, const addin::PaneKindDecl& kind) {
  FPanes.push_back({pane, kind});
  if (FrameWindow* f = frameOfWindow(pane->WindowObj())) f->AttachPane(pane, kind);
}

void HostSite::DetachPane(addin::TaskPane* pane) {
  for (int i = 0; i < FPanes.size(); ++i)
    if (FPanes[i].first == pane) FPanes.removeAt(i--);
  for (FrameWindow* f : Frames())
    if (f->DetachPane(pane)) break;
}

void HostSite::ShowMessage(const QString& text) {
  FMessage = text;
  for (FrameWindow* f : Frames()) f->ShowMessage(text);
}

// A visible document gets its frame, drawn with every installed UI; the
// framework creates the window's panes (WindowCreated) before it shows.
void HostSite::documentOpened(const word::DocumentPtr& doc) {
  auto window = doc->ActiveWindow();
  auto* frame = new FrameWindow(doc, FApp->Version().section(u'.', 0, 0).toInt(), FCommands);
  frame->ShowMessage(FMessage);
  frame->OnActivated = [this](FrameWindow* f) { frameActivated(f); };

  FEntries.push_back({window, doc, frame});
  for (addin::AddinUi* ui : FInstalled) frame->Install(ui);
  tell([&](addin::ISiteListener* l) { l->WindowCreated(window); });
  if (!doc->IsClosed()) {
    frame->show();
    requestActivation(frame);
  }
}

// Listeners hear of the closing first (the framework destroys its panes);
// then the frame's widgets go, on a later pass, since the close may come
// from inside one of the frame's own handlers.
void HostSite::documentClosed(const word::DocumentPtr& doc) {
  int at = -1;
  for (int i = 0; i < FEntries.size(); ++i)
    if (FEntries[i].doc == doc) at = i;
  if (at < 0) return;
  const Entry entry = FEntries[at];
  tell([&](addin::ISiteListener* l) { l->WindowClosing(entry.window); });
  FEntries.removeAt(at);
  if (FrameWindow* frame = entry.frame) {
    for (const auto& p : FPanes)
      if (p.first && p.first->WindowObj() == entry.window) frame->DetachPane(p.first);
    frame->CloseFromHost();
    // The frame outlives this call until a later pass, and may outlive the
    // site: its late activation must not call back into a site that is gone.
    frame->OnActivated = nullptr;
    frame->deleteLater();
  }
  if (FActive == entry.frame) FActive = nullptr;
  if (FRequested == entry.frame) FRequested = nullptr;
  if (FEntries.isEmpty() && OnLastFrameClosed) OnLastFrameClosed();
}

void HostSite::activated(const word::WindowPtr& window) {
  FrameWindow* frame = frameOfWindow(window);
  if (frame) {
    FActive = frame;
    addin::SetApplicationWindow(frame);
    requestActivation(frame);
  }
  tell([&](addin::ISiteListener* l) { l->WindowActivated(window); });
}

// Word decided which window is active; the window system follows. Its
// activations arrive later: one of another frame that was asked for before
// is stale, and must not make Word switch back (nor start a ping-pong
// between two frames).
void HostSite::requestActivation(FrameWindow* frame) {
  // Already active with nothing else on its way: no activation will come.
  const bool settled = QApplication::activeWindow() == frame && (!FRequested || FRequested == frame);
  FRequested = settled ? nullptr : frame;
  frame->BringToFront();
}

// The window system made a frame active: the user's doing, unless the host
// asked for another frame and that request is still on its way (then the
// request is repeated, so the window system ends where Word is).
void HostSite::frameActivated(FrameWindow* frame) {
  if (FRequested && !FRequested->isVisible()) FRequested = nullptr;
  if (FRequested) {
    if (FRequested != frame) {
      FRequested->activateWindow();
      return;
    }
    FRequested = nullptr;
  }
  if (frame->Document()->IsClosed() || FActive == frame) return;
  try {
    frame->Document()->Activate();  // WindowActivate, DocumentChange
  } catch (const std::exception& e) {
    ShowMessage(QString::fromUtf8(e.what()));
  }
}

void HostSite::contentChanged(const word::DocumentPtr& doc, int fromPos) {
  if (FrameWindow* f = FrameFor(doc)) {
    f->Editor()->RedrawFrom(fromPos);
    f->UpdateStatus();
  }
}

void HostSite::refreshAll() {
  for (FrameWindow* f : Frames()) {
    f->Editor()->RedrawAll();
    f->UpdateStatus();
  }
}

void HostSite::selectionChanged(const word::WindowPtr& window) {
  if (FrameWindow* f = frameOfWindow(window)) {
    f->Editor()->ShowWordSelection();
    f->UpdateStatus();
  }
}

void HostSite::viewChanged(const word::WindowPtr& window) {
  if (FrameWindow* f = frameOfWindow(window)) f->Editor()->ApplyZoom();
}

void HostSite::scrollIntoView(const word::WindowPtr& window, int start, int end, bool atStart) {
  if (FrameWindow* f = frameOfWindow(window)) f->Editor()->ScrollTo(start, end, atStart);
}

void HostSite::setFocus(const word::WindowPtr& window) {
  if (FrameWindow* f = frameOfWindow(window)) {
    f->BringToFront();
    f->Editor()->setFocus(Qt::OtherFocusReason);
  }
}

// The active window is one of the frames (under offscreen: the frame
// activated last).
bool HostSite::isForeground() const {
  QWidget* active = QApplication::activeWindow();
  if (active) return active->property("windowClass").toString() == QLatin1String("OpusApp");
  return FActive && FActive->isVisible();
}

}  // namespace host
