// QuillnestAddinManager: switches the Quillnest Word add-in on or off for the
// current user while Word is not running. It takes no command line but
// --help.

#include "AddinMgrAppU.h"
#include "AddinMgrManFormU.h"
#include "shell/gui/DisplayCheck.h"

#include <QApplication>

int main(int argc, char** argv) {
  if (const std::optional<int> done = HandleAddinManagerArguments(qn::ArgumentsOf(argc, argv))) return *done;
  return RunAddinManager(argc, argv, [](QApplication& app, TfrmMain& frmMain) {
    frmMain.show();
    return app.exec();
  });
}
