// qn-wordhost: the Word stand-in program (see HostApp.h).
#include "FoundationU.h"
#include "FoundationUiU.h"
#include "HostApp.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Foundation::Init();
  FoundationUi::Init();
  const int rc = host::RunHostProgram(QCoreApplication::arguments().mid(1));
  FoundationUi::Shutdown();
  Foundation::Shutdown();
  return rc;
}
