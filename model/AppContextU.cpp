/*
 * Builds the shared context on first request and keeps it in a function-local static until it is
 * freed.
 */
#include "AppContextU.h"

#include "QnAppSettingsU.h"
#include "QnGlobalU.h"
#include "crash/CrashReporter.h"

namespace {
std::unique_ptr<TAppContext>& Singleton() {
  static std::unique_ptr<TAppContext> context;
  return context;
}
}  // namespace

TAppContext::TAppContext(const QString& aAppName, int aBaseFontSizeInPt)
    : TBaseAppContext(aAppName, aBaseFontSizeInPt) {
  // The folder has to exist before the database file in it is opened.
  EnsureAppDataFolder();
  std::unique_ptr<TAppDataDb> db = TBaseAppDataDb::CreateAppDataDbInstance<TAppDataDb>();
  // The deleter shuts the database down before deleting it, guarded so that an error there does
  // not skip the delete.
  SetAppDataDb(std::shared_ptr<TBaseAppDataDb>(db.release(), [](TBaseAppDataDb* aDb) {
    qn::RunGuarded([aDb] { aDb->Shutdown(); }, QStringLiteral("TAppContext: database shutdown"));
    delete aDb;
  }));
  SetEventBus(std::make_unique<TAppEventBus>());
}

TAppContext* GetAppContext() {
  std::unique_ptr<TAppContext>& context = Singleton();
  // If the constructor throws, the pointer stays null and the next call tries again.
  if (!context) context = std::make_unique<TAppContext>(QnAppName(), TAppContext::cBaseFontSizePt);
  return context.get();
}

void FreeAppContext() { Singleton().reset(); }
