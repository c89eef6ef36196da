// One process-wide replaceable service with a default: tests and hosts put
// their own answer in, and putting nullptr back restores the default.
#pragma once

#include <memory>
#include <mutex>

namespace qn {

template <class I>
class TServiceSlot {
public:
  explicit TServiceSlot(std::shared_ptr<I> aDefault) : FDefault(std::move(aDefault)) {}
  // The service in force (never null).
  std::shared_ptr<I> Get() const {
    std::lock_guard<std::mutex> g(FLock);
    return FCurrent ? FCurrent : FDefault;
  }
  // Installs aService (nullptr: the default); returns the one in force before.
  std::shared_ptr<I> Set(std::shared_ptr<I> aService) {
    std::lock_guard<std::mutex> g(FLock);
    std::shared_ptr<I> prev = FCurrent ? FCurrent : FDefault;
    FCurrent = std::move(aService);
    return prev;
  }

private:
  mutable std::mutex FLock;
  std::shared_ptr<I> FDefault;
  std::shared_ptr<I> FCurrent;
};

}  // namespace qn
