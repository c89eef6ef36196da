// TQnExporter: something that turns a branch of a project into a file (the
// outline report is one). The folder export asks the process-wide factory
// for the exporter of its index document, so the Word layer can plug the
// outline report in without the export knowing it.
#pragma once

#include "QnProjectTypesU.h"

#include <functional>
#include <memory>

class TQnExporter {
public:
  virtual ~TQnExporter() = default;
  // Exports aOptions.Doc (the root: the whole project) and puts the path of
  // the produced file into aOptions.ReturnStr. The base produces nothing
  // and answers false.
  virtual bool DoExport(TQnExportOptions& aOptions);
};

using TQnExporterFactory = std::function<std::unique_ptr<TQnExporter>()>;

// Installs the factory of the index document's exporter (nullptr: the base
// exporter again) and returns the previous one.
TQnExporterFactory SetIndexExporterFactory(TQnExporterFactory aFactory);
// A new index exporter from the installed factory (the base one without).
std::unique_ptr<TQnExporter> NewIndexExporter();
