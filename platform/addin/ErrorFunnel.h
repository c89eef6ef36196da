// Where the framework's entry points send what a handler throws: the
// owning module's OnError first, the crash reporter when nobody handled it.
// Nothing is rethrown, so a failing handler never unwinds into the host.
#pragma once

#include <QString>

#include <exception>
#include <utility>

namespace addin {

class IErrorFunnel {
public:
  virtual void RaiseError(const std::exception& e, const QString& where) noexcept = 0;

protected:
  ~IErrorFunnel() = default;
};

// Hands e to the funnel, or straight to the crash reporter without one.
void RaiseErrorTo(IErrorFunnel* funnel, const std::exception& e, const QString& where) noexcept;
// For catch (...): an exception that is not a std::exception.
void RaiseUnknownErrorTo(IErrorFunnel* funnel, const QString& where) noexcept;

// Runs f; anything it throws goes to the funnel. False when f threw.
template <class F>
bool GuardWith(IErrorFunnel* funnel, const QString& where, F&& f) noexcept {
  try {
    std::forward<F>(f)();
    return true;
  } catch (const std::exception& e) {
    RaiseErrorTo(funnel, e, where);
  } catch (...) {
    RaiseUnknownErrorTo(funnel, where);
  }
  return false;
}

}  // namespace addin
