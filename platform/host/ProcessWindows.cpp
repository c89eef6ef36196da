/*
 * Answers window queries by process id. For the host's own id it walks the site's frames and takes
 * only the visible ones; for another id it forwards to the previous query or, without one, returns
 * the unknown count, zero or false. The site is held by plain pointer, so it must outlive these
 * calls.
 */
#include "ProcessWindows.h"

#include "FrameWindow.h"
#include "HostSiteImpl.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

namespace host {

ProcessWindows::ProcessWindows(const HostSite* site, std::shared_ptr<qn::IProcessWindowQuery> previous)
    : FSite(site), FPrevious(std::move(previous)) {}

bool ProcessWindows::own(qint64 pid) const { return pid == QCoreApplication::applicationPid(); }

int ProcessWindows::VisibleWindowCount(qint64 aPid) {
  if (!own(aPid)) return FPrevious ? FPrevious->VisibleWindowCount(aPid) : qn::kUnknownWindowCount;
  int n = 0;
  for (FrameWindow* f : FSite->Frames())
    if (f->isVisible()) ++n;
  return n;
}

// Queued, as a posted WM_CLOSE: each frame's close runs Word's close.
int ProcessWindows::PostCloseToTopLevelWindows(qint64 aPid) {
  if (!own(aPid)) return FPrevious ? FPrevious->PostCloseToTopLevelWindows(aPid) : 0;
  int n = 0;
  for (FrameWindow* f : FSite->Frames()) {
    if (!f->isVisible()) continue;
    // The close runs from the event loop after this method returns, so the result counts requests
    // posted, not frames closed.
    QMetaObject::invokeMethod(f, &QWidget::close, Qt::QueuedConnection);
    ++n;
  }
  return n;
}

bool ProcessWindows::BringFirstTopLevelWindowToFront(qint64 aPid) {
  if (!own(aPid)) return FPrevious && FPrevious->BringFirstTopLevelWindowToFront(aPid);
  for (FrameWindow* f : FSite->Frames()) {
    if (!f->isVisible()) continue;
    f->BringToFront();
    return true;
  }
  return false;
}

}  // namespace host
