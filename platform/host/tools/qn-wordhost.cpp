// qn-wordhost: the Word stand-in program (see HostApp.h and HostProgram.h).
#include "FoundationU.h"
#include "FoundationUiU.h"
#include "HostProgram.h"
#include "shell/gui/DisplayCheck.h"

#include <QApplication>

int main(int argc, char** argv) {
  // Before the QApplication: without a display Qt would abort the process.
  if (const std::optional<int> done = host::HostProgramBeforeWindows(qn::ArgumentsOf(argc, argv))) return *done;
  QApplication app(argc, argv);
  Foundation::Init();
  FoundationUi::Init();
  const int rc = host::RunHostProgram(QCoreApplication::arguments().mid(1));
  FoundationUi::Shutdown();
  Foundation::Shutdown();
  return rc;
}
