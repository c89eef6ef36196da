/*
 * Holds the replaceable window query. Its default reports each process's window count as unknown
 * and asks no windows to close, so callers get an answer before a host installs its own.
 */
#include "ProcessWindowQuery.h"

#include "ServiceSlot.h"

namespace qn {

namespace {

class TNoWindows : public IProcessWindowQuery {
public:
  int VisibleWindowCount(qint64) override { return kUnknownWindowCount; }
  int PostCloseToTopLevelWindows(qint64) override { return 0; }
};

TServiceSlot<IProcessWindowQuery>& slot() {
  static TServiceSlot<IProcessWindowQuery> s(std::make_shared<TNoWindows>());
  return s;
}

}  // namespace

std::shared_ptr<IProcessWindowQuery> ProcessWindowQuery() { return slot().Get(); }

std::shared_ptr<IProcessWindowQuery> SetProcessWindowQuery(std::shared_ptr<IProcessWindowQuery> aQuery) {
  return slot().Set(std::move(aQuery));
}

}  // namespace qn
