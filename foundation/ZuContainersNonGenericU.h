// A first-in first-out queue that also lets its owner reach the items in
// the middle (the thread pool removes uncritical items wherever they are).
#pragma once

#include <deque>
#include <utility>

template <class T>
class TZuQueue {
public:
  void Enqueue(T aItem) { FItems.push_back(std::move(aItem)); }
  // The first item, removed; the queue must not be empty.
  T Dequeue() {
    T item = std::move(FItems.front());
    FItems.pop_front();
    return item;
  }
  const T& Peek() const { return FItems.front(); }
  int Count() const { return int(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  void Clear() { FItems.clear(); }
  // The underlying items, head first.
  std::deque<T>& GetInternalItems() { return FItems; }

private:
  std::deque<T> FItems;
};
