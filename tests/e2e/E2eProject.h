// A project as the add-in's Create New Project leaves it, with one document
// put into its Inbox: the project file made with the model, and its working
// document ("<name>_QNTempWorking.docx") beside it, written by a Word
// application of the caller's own. And the two steps the tests that run
// the host program share: a copy of the add-in library to register, and
// the host started in its scripted mode.
#pragma once

#include <QString>

class QProcess;

namespace e2etest {

struct TE2eProject {
  QString file;        // <folder>/<name>.qnprj
  QString workingDoc;  // <folder>/<name>_QNTempWorking.docx
};

// Makes the folder, the project and its working document; empty paths when
// any step failed.
TE2eProject MakeProjectWithWorkingDocument(const QString& aFolder, const QString& aName);

// The library copied to <root>/addin/ under its own name (registering
// writes its INI beside it); empty when the copy failed.
QString CopyAddinLibraryInto(const QString& aRoot, const QString& aLibrary);

// Starts the host program offscreen in its scripted mode on standard input
// ("--manual-clock --script -") with the platform root; false when it did
// not start.
bool StartScriptedHost(QProcess& aChild, const QString& aWordHost, const QString& aRoot);

}  // namespace e2etest
