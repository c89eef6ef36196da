// The request that keeps the machine from sleeping while the add-in runs.
// There is no such call for a desktop session here that the system may
// rely on, so the request is recorded: the service in force accepts or
// refuses each one (a machine without away mode refuses that part), and the
// request last accepted can be read back.
#pragma once

#include <QFlags>

#include <memory>
#include <mutex>
#include <vector>

namespace qn {

enum class TExecutionStateFlag : unsigned {
  esContinuous = 0x1,       // the request stays until replaced
  esSystemRequired = 0x2,   // the system must not sleep
  esAwayModeRequired = 0x4, // stay in away mode rather than sleep
};
Q_DECLARE_FLAGS(TExecutionState, TExecutionStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TExecutionState)

class IExecutionStateService {
public:
  virtual ~IExecutionStateService() = default;
  // False when the system refuses the request.
  virtual bool SetExecutionState(TExecutionState aState) = 0;
};

// Records every request; refuses away mode when told the machine lacks it.
class TRecordedExecutionState : public IExecutionStateService {
public:
  explicit TRecordedExecutionState(bool aSupportsAwayMode = true) : FSupportsAwayMode(aSupportsAwayMode) {}
  bool SetExecutionState(TExecutionState aState) override;
  // The request last accepted (esContinuous alone: nothing kept awake).
  TExecutionState Current() const;
  // Every request asked for, accepted or not, in order.
  std::vector<TExecutionState> Requests() const;

private:
  mutable std::mutex FLock;
  bool FSupportsAwayMode;
  TExecutionState FCurrent = TExecutionStateFlag::esContinuous;
  std::vector<TExecutionState> FRequests;
};

// The service in force (never null) and its replacement (nullptr: the default).
std::shared_ptr<IExecutionStateService> ExecutionStateService();
std::shared_ptr<IExecutionStateService> SetExecutionStateService(std::shared_ptr<IExecutionStateService> aService);

}  // namespace qn
