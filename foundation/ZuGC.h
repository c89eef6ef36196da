// The auto-free guard: GuardObject hands back a holder; when the last copy of
// the holder goes out of scope the object is deleted, on that thread. The
// standard way to free temporary lists, streams, dialogs and forms on every
// path out of a routine.
//
//   auto* dlg = new TSomeDialog;
//   auto guard = GuardObject(dlg);
//   dlg->exec();   // deleted when guard leaves scope
#pragma once

#include <memory>

template <class T>
class IGarbo {
public:
  IGarbo() = default;
  explicit IGarbo(T* obj) : FObj(obj) {}
  // The guarded object; nullptr for an empty guard.
  T* Obj() const { return FObj.get(); }
  explicit operator bool() const { return bool(FObj); }

private:
  std::shared_ptr<T> FObj;
};

// A guard holding obj; an empty guard for nullptr (nothing is freed).
template <class T>
IGarbo<T> GuardObject(T* obj) {
  return obj ? IGarbo<T>(obj) : IGarbo<T>();
}
