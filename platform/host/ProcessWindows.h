// The answer to "which windows does a process show" for the host's own
// process: its visible "OpusApp" frames are counted, asked to close, or
// brought to the front. Other processes go to the answer installed before.
#pragma once

#include "process/ProcessWindowQuery.h"

#include <functional>
#include <memory>

class QWidget;

namespace host {

class HostSite;

class ProcessWindows : public qn::IProcessWindowQuery {
public:
  ProcessWindows(const HostSite* site, std::shared_ptr<qn::IProcessWindowQuery> previous);

  int VisibleWindowCount(qint64 aPid) override;
  int PostCloseToTopLevelWindows(qint64 aPid) override;
  bool BringFirstTopLevelWindowToFront(qint64 aPid) override;

  const std::shared_ptr<qn::IProcessWindowQuery>& Previous() const { return FPrevious; }

private:
  bool own(qint64 pid) const;

  const HostSite* FSite;
  std::shared_ptr<qn::IProcessWindowQuery> FPrevious;
};

}  // namespace host
