// The in-process server vocabulary shared by a host and the libraries it
// loads: result codes, class and interface ids, the reference-counted
// interfaces and the add-in connection contract. Both sides are built with
// the same toolchain against the same shared runtime, so only a library's
// four exports need a C ABI; everything else passes C++ types.
#pragma once

#include "WordFwd.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <utility>

namespace addin { class IHostSite; }

namespace com {

using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = int32_t(0x80004002);
inline constexpr HRESULT E_POINTER = int32_t(0x80004003);
inline constexpr HRESULT E_FAIL = int32_t(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = int32_t(0x8000FFFF);
inline constexpr HRESULT E_OUTOFMEMORY = int32_t(0x8007000E);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = int32_t(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = int32_t(0x80040111);
inline constexpr HRESULT SELFREG_E_CLASS = int32_t(0x80040201);

inline constexpr bool Succeeded(HRESULT hr) { return hr >= 0; }
// "0x80040201": the form tools print result codes in.
QString HResultText(HRESULT hr);

// Standard layout: passed by pointer through extern "C".
struct Guid {
  uint32_t d1 = 0;
  uint16_t d2 = 0, d3 = 0;
  uint8_t d4[8] = {};

  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", braces optional, any case;
  // nullopt for anything else.
  static std::optional<Guid> Parse(QStringView text);
  // Upper case, with braces: the registry form.
  QString ToString() const;
  friend bool operator==(const Guid&, const Guid&) = default;
};

struct IUnknown {
  virtual HRESULT QueryInterface(const Guid& iid, void** out) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

protected:
  ~IUnknown() = default;
};

struct IClassFactory : IUnknown {
  virtual HRESULT CreateInstance(IUnknown* outer, const Guid& iid, void** out) = 0;
  virtual HRESULT LockServer(bool lock) = 0;

protected:
  ~IClassFactory() = default;
};

// Office's ext_cm_* and ext_dm_* numbers.
enum class ConnectMode : int { AfterStartup = 0, Startup = 1, External = 2, CommandLine = 3 };
enum class DisconnectMode : int { HostShutdown = 0, UserClosed = 1 };

struct ConnectionArgs {
  word::ApplicationPtr app;
  ConnectMode mode = ConnectMode::Startup;
  addin::IHostSite* site = nullptr;
  QString progId;
};

// Office's extensibility contract: the five calls a host makes on an add-in.
struct IAddinConnection : IUnknown {
  virtual HRESULT OnConnection(const ConnectionArgs& args) = 0;
  virtual HRESULT OnAddInsUpdate() = 0;
  virtual HRESULT OnStartupComplete() = 0;
  virtual HRESULT OnBeginShutdown() = 0;
  virtual HRESULT OnDisconnection(DisconnectMode mode) = 0;

protected:
  ~IAddinConnection() = default;
};

inline constexpr Guid IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr Guid IID_IAddinConnection{0xA095BC8D, 0x7575, 0x4179,
                                           {0x8A, 0x59, 0xF4, 0xFB, 0xEB, 0x6C, 0xF1, 0x0F}};

// Holds one reference of an interface: the only way code keeps an IUnknown.
template <class T>
class ComPtr {
public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes a reference of its own.
  explicit ComPtr(T* p) : FPtr(p) {
    if (FPtr) FPtr->AddRef();
  }
  // Adopts a reference the caller already owns (an out parameter's).
  static ComPtr Attach(T* p) {
    ComPtr r;
    r.FPtr = p;
    return r;
  }
  ComPtr(const ComPtr& o) : ComPtr(o.FPtr) {}
  ComPtr(ComPtr&& o) noexcept : FPtr(std::exchange(o.FPtr, nullptr)) {}
  ComPtr& operator=(ComPtr o) noexcept {
    std::swap(FPtr, o.FPtr);
    return *this;
  }
  ~ComPtr() { Reset(); }

  void Reset() {
    if (T* p = std::exchange(FPtr, nullptr)) p->Release();
  }
  // Gives up the reference without releasing it.
  T* Detach() { return std::exchange(FPtr, nullptr); }
  T* Get() const { return FPtr; }
  T* operator->() const { return FPtr; }
  explicit operator bool() const { return FPtr != nullptr; }
  // For an out parameter: releases what is held and hands the slot out.
  void** PutVoid() {
    Reset();
    return reinterpret_cast<void**>(&FPtr);
  }

  // Asks the held object for another interface.
  template <class U>
  HRESULT As(const Guid& iid, ComPtr<U>* out) const {
    if (!out) return E_POINTER;
    if (!FPtr) return E_POINTER;
    return FPtr->QueryInterface(iid, out->PutVoid());
  }

private:
  T* FPtr = nullptr;
};

}  // namespace com
