// A small lock-free cache of objects, one slot per thread (several threads
// may share a slot). Objects are taken and put back with atomic exchanges,
// so a slot never hands one object to two threads.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

template <class T, std::size_t N = 5>
class TZuThreadSlotPool {
public:
  TZuThreadSlotPool() = default;
  TZuThreadSlotPool(const TZuThreadSlotPool&) = delete;
  TZuThreadSlotPool& operator=(const TZuThreadSlotPool&) = delete;
  ~TZuThreadSlotPool() { Clear(); }

  // The calling thread's cached object, or nullptr when its slot is empty.
  std::unique_ptr<T> Take() { return std::unique_ptr<T>(slotOfThisThread().exchange(nullptr)); }

  // Puts the object into the thread's slot; frees it when the slot is
  // occupied (and whatever another thread slipped in meanwhile). nullptr
  // is ignored.
  void Give(std::unique_ptr<T> aObject) {
    if (!aObject) return;
    auto& slot = slotOfThisThread();
    if (slot.load() != nullptr) return;
    delete slot.exchange(aObject.release());
  }

  // Frees every cached object.
  void Clear() {
    for (auto& s : FSlots) delete s.exchange(nullptr);
  }

private:
  std::atomic<T*>& slotOfThisThread() {
    return FSlots[std::hash<std::thread::id>()(std::this_thread::get_id()) % N];
  }

  std::array<std::atomic<T*>, N> FSlots{};
};
