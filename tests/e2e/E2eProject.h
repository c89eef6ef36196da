// A project as the add-in's Create New Project leaves it, with one document
// put into its Inbox: the project file made with the model, and its working
// document ("<name>_QNTempWorking.docx") beside it, written by a Word
// application of the caller's own.
#pragma once

#include <QString>

namespace e2etest {

struct TE2eProject {
  QString file;        // <folder>/<name>.qnprj
  QString workingDoc;  // <folder>/<name>_QNTempWorking.docx
};

// Makes the folder, the project and its working document; empty paths when
// any step failed.
TE2eProject MakeProjectWithWorkingDocument(const QString& aFolder, const QString& aName);

}  // namespace e2etest
