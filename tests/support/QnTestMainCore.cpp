/*
 * Runs the GoogleMock tests, or just the child routine the environment names, between Foundation's
 * Init and Shutdown.
 */
#include "FoundationU.h"
#include "QnTestSupport.h"

#include <QCoreApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv) {
  qntest::InstallHermeticPlatformRoot();
  ::testing::InitGoogleMock(&argc, argv);
  QCoreApplication app(argc, argv);
  Foundation::Init();
  int rc = qntest::RunChildRoutineIfAsked();
  if (rc < 0) rc = RUN_ALL_TESTS();
  Foundation::Shutdown();
  return rc;
}
