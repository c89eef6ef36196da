// How the Word compiler finds what it writes into: the project's working
// Word document, the one document in which the project's documents are
// edited, and the Word application that holds it. The add-in module
// implements it; tests hand in a document opened in a stand-in application.
#pragma once

#include "WordFwd.h"

#include <QString>

#include <memory>

class IWorkingWordDocLookup {
public:
  virtual ~IWorkingWordDocLookup() = default;
  // The open working document of the project file, or nil.
  virtual word::DocumentPtr GetWorkingWordDocumentByProjectFileName(const QString& aPrjFileName) = 0;
  virtual word::ApplicationPtr GetWordApp() = 0;
};

using IWorkingWordDocLookupPtr = std::shared_ptr<IWorkingWordDocLookup>;
