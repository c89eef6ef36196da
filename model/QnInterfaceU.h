// The root of the model's interfaces. Lists that hold interface references of
// several kinds (a project's observer list) hold this root and ask each entry
// for the interface they need.
#pragma once

#include <type_traits>

class IQnInterface {
public:
  virtual ~IQnInterface() = default;
};

// Who caused a change, compared by object identity. Take it with QnSenderOf
// from any pointer, so that a sender and an observer that are the same object
// compare equal whatever interface each was reached through.
using TQnSender = const void*;

template <typename T>
TQnSender QnSenderOf(const T* aObject) {
  if constexpr (std::is_polymorphic_v<T>)
    return aObject ? dynamic_cast<const void*>(aObject) : nullptr;
  else
    return aObject;
}
