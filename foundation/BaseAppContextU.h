// The base of the one application context per process: the object owning the
// services the whole process shares (UI scale, event bus, per-user database).
// The system's own context derives from it and creates the bus and database.
#pragma once

#include "ZuEventBusUtils.h"
#include "ZuUIScaleHelperU.h"

#include <QString>

#include <memory>

// The per-user application database lives in the SQL layer; the context only
// owns it. Whoever creates it hands over a pointer whose deleter shuts the
// database down before freeing it.
class TBaseAppDataDb;

class TBaseAppContext {
public:
  // Creates the UI-scale helper with aBaseFontSizeInPt for forms and 13
  // points for HTML text; the bus and the database stay empty.
  TBaseAppContext(const QString& AAppName, int aBaseFontSizeInPt);
  // Frees the database (shut down by its deleter), then the bus, then the
  // scale helper; each reference is cleared before its object goes.
  virtual ~TBaseAppContext();
  TBaseAppContext(const TBaseAppContext&) = delete;
  TBaseAppContext& operator=(const TBaseAppContext&) = delete;

  TZuUIScaleHelper* UIScaleHelper() const { return FUIScaleHelper.get(); }
  TZuEventBus* EventBus() const { return FEventBus.get(); }
  TZuEventBus* OldEventBus() const { return FEventBus.get(); }
  TBaseAppDataDb* AppDataDb() const { return FAppDataDb.get(); }
  const QString& AppName() const { return FAppName; }

  static constexpr int HtmlBaseFontSizePt = 13;

protected:
  void SetEventBus(std::unique_ptr<TZuEventBus> bus) { FEventBus = std::move(bus); }
  void SetAppDataDb(std::shared_ptr<TBaseAppDataDb> db) { FAppDataDb = std::move(db); }

private:
  std::unique_ptr<TZuUIScaleHelper> FUIScaleHelper;
  std::unique_ptr<TZuEventBus> FEventBus;
  std::shared_ptr<TBaseAppDataDb> FAppDataDb;
  QString FAppName;
};
