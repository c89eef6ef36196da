/*
 * Runs the GoogleMock tests, or one requested child routine, under a QApplication with both
 * foundations initialised.
 */
#include "FoundationU.h"
#include "FoundationUiU.h"
#include "QnTestSupport.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv) {
  qntest::InstallHermeticPlatformRoot();
  // Must precede QApplication, which loads its platform plugin when constructed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleMock(&argc, argv);
  QApplication app(argc, argv);
  Foundation::Init();
  FoundationUi::Init();
  int rc = qntest::RunChildRoutineIfAsked();
  if (rc < 0) rc = RUN_ALL_TESTS();
  FoundationUi::Shutdown();
  Foundation::Shutdown();
  return rc;
}
