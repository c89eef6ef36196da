/*
 * Records sleep-prevention requests in memory and publishes the service through a replaceable
 * slot, whose default recorder accepts away mode.
 */
#include "ExecutionState.h"

#include "ServiceSlot.h"

namespace qn {

bool TRecordedExecutionState::SetExecutionState(TExecutionState aState) {
  std::lock_guard<std::mutex> g(FLock);
  // Stored before the away-mode check so that refusals enter the history too; a refusal leaves
  // FCurrent as it was.
  FRequests.push_back(aState);
  if (!FSupportsAwayMode && aState.testFlag(TExecutionStateFlag::esAwayModeRequired)) return false;
  FCurrent = aState;
  return true;
}

TExecutionState TRecordedExecutionState::Current() const {
  std::lock_guard<std::mutex> g(FLock);
  return FCurrent;
}

std::vector<TExecutionState> TRecordedExecutionState::Requests() const {
  std::lock_guard<std::mutex> g(FLock);
  return FRequests;
}

namespace {
TServiceSlot<IExecutionStateService>& slot() {
  // Built on first use, which C++ makes thread-safe.
  static TServiceSlot<IExecutionStateService> s(std::make_shared<TRecordedExecutionState>());
  return s;
}
}  // namespace

std::shared_ptr<IExecutionStateService> ExecutionStateService() { return slot().Get(); }

std::shared_ptr<IExecutionStateService> SetExecutionStateService(std::shared_ptr<IExecutionStateService> aService) {
  return slot().Set(std::move(aService));
}

}  // namespace qn
