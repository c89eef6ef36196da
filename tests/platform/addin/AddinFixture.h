// A test add-in connected to a word::Application through RecordingSite, with
// manual timers, the lifecycle trace on and crash reports recorded.
#pragma once

#include "ModuleObject.h"
#include "RecordingSite.h"
#include "TestAddinModule.h"
#include "WordApi.h"
#include "clock/TimerService.h"
#include "ComServer.h"
#include "crash/CrashReporter.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace addintest {

inline constexpr com::Guid kClsid{0x0C7D4E21, 0x5A3B, 0x4E8F, {0x91, 0x2D, 0x6F, 0x4A, 0x0B, 0x8E, 0x73, 0x15}};
inline const QString kProgId = QStringLiteral("QnTest.TestAddin");

class AddinFixture : public ::testing::Test {
protected:
  AddinFixture();
  void SetUp() override;
  void TearDown() override;

  // A new connection object (its module created, not yet connected).
  void Create();
  // Connects the created object, or a new one; the result of OnConnection.
  com::HRESULT Connect(const QString& version = QStringLiteral("16.0"));
  void Disconnect();
  testaddin::TestAddinModule& Module() const;
  addin::TaskPaneManager& Panes() const { return Module().TaskPanes(); }

  word::DocumentPtr NewDocument() { return app->Documents()->Add(); }
  // Runs queued calls until none is left.
  static void Drain();

  // The add-in's own lines ("ta:" dropped), and all lines.
  static QStringList AddinTrace();
  static QStringList Trace();
  static void ClearTrace();

  static void SetSwitch(const QString& name, int value);
  static void ThrowOnceIn(const QString& handler);
  static int StoredState(const QString& valueName);  // -1: none
  static void StoreState(const QString& valueName, int value);

  qn::TScopedManualTimers timers;
  word::ApplicationPtr app;
  std::unique_ptr<addin::RecordingSite> site;
  com::ComServer server{QStringLiteral("/nonexistent/TestAddin.so")};
  addin::ModuleObject* connection = nullptr;
  std::vector<qn::TCrashReport> reports;

private:
  qn::TCrashHandler FPreviousHandler;
  int FTag = 0;
};

}  // namespace addintest
