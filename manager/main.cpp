// QuillnestAddinManager: switches the Quillnest Word add-in on or off for the
// current user while Word is not running. It takes no command line.

#include "AddinMgrAppU.h"
#include "AddinMgrManFormU.h"

#include <QApplication>

int main(int argc, char** argv) {
  return RunAddinManager(argc, argv, [](QApplication& app, TfrmMain& frmMain) {
    frmMain.show();
    return app.exec();
  });
}
