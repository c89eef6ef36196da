// The application context: the one object per process that owns the
// services the whole add-in shares: the UI-scale helper (base font 9
// points), the per-user application database and the application event bus.
#pragma once

#include "AppDataDbU.h"
#include "AppEvents.h"
#include "BaseAppContextU.h"

class TAppContext : public TBaseAppContext {
public:
  static constexpr int cBaseFontSizePt = 9;

  // The base context, then the per-user database (its folder made when
  // missing), then the event bus. Raises when the database cannot be opened.
  TAppContext(const QString& aAppName, int aBaseFontSizeInPt);

  TAppEventBus* AppEventBus() const { return static_cast<TAppEventBus*>(EventBus()); }
  TAppDataDb* AppDataDb() const { return static_cast<TAppDataDb*>(TBaseAppContext::AppDataDb()); }
};

// The context, made on the first call with the product's name and a base
// font of 9 points. Main thread only.
TAppContext* GetAppContext();
// Frees the context (its database shut down first); the next
// GetAppContext makes a new one. Part of the globals' stop.
void FreeAppContext();
