/*
 * Keeps one process-wide slot for the application's services. Readers get a shared pointer to
 * whatever the slot holds, or to a single default object while it is empty, so they need no null
 * check. Installing swaps the slot and hands back the previous occupant, which lets a caller put
 * it back later.
 */
#include "QnAppServicesU.h"

#include "HostAppInterfaceU.h"

#include "crash/CrashReporter.h"

#include <QDebug>

namespace {

class TQnDefaultAppServices final : public IQnAppServices {
public:
  // The host knows Word's default extension once it is there.
  QString GetMainDocExt(bool aIncludeDot) override {
    if (IsHostAppInstalled()) return HostApp()->GetMainDocExt(aIncludeDot);
    return aIncludeDot ? QStringLiteral(".docx") : QStringLiteral("docx");
  }
  // Only the argument is lowered, so the main extension must already be lower case: ".DOCX"
  // matches ".docx", but "docx" without its dot does not.
  bool IsNativeExt(const QString& aExt) override { return aExt.toLower() == GetMainDocExt(true); }
  void Busy() override {}
  void UnBusy() override {}
  void ShowInfoAlert(const QString& aMessage, const QString& aTitle) override {
    qInfo().noquote() << aTitle << aMessage;
  }
  TQnUserData* GetUserData() override { return nullptr; }
  IQnDocCompiler* NativeDocCompiler() override { return nullptr; }
};

// Written during start-up and shutdown on the main thread only.
std::shared_ptr<IQnAppServices>& Installed() {
  static std::shared_ptr<IQnAppServices> services;
  return services;
}

}  // namespace

void IQnAppServices::ShowErrorAlert(const QString& aMessage, const QString& aTitle) {
  qWarning().noquote() << aTitle << aMessage;
}

std::shared_ptr<IQnAppServices> QnAppServices() {
  static const std::shared_ptr<IQnAppServices> fallback = std::make_shared<TQnDefaultAppServices>();
  const std::shared_ptr<IQnAppServices>& s = Installed();
  return s ? s : fallback;
}

std::shared_ptr<IQnAppServices> SetQnAppServices(std::shared_ptr<IQnAppServices> aServices) {
  std::shared_ptr<IQnAppServices> previous = std::move(Installed());
  Installed() = std::move(aServices);
  return previous;
}

// The scope holds its own reference, so Busy and UnBusy reach the same object even if other
// services are installed in between.
TQnBusyScope::TQnBusyScope() : FServices(QnAppServices()) { FServices->Busy(); }

TQnBusyScope::~TQnBusyScope() {
  // Destructors are noexcept by default, so an exception escaping from UnBusy here would terminate
  // the program.
  qn::RunGuarded([this] { FServices->UnBusy(); }, QStringLiteral("TQnBusyScope"));
}
