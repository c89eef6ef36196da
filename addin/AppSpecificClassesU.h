// The application-specific class provider: tells shared code which classes
// this application uses where the Word add-in and other programs differ.
// Today that is only the split importer of a Word document by its headings.
#pragma once

#include <functional>
#include <memory>

// The split importer as the split import drives it; its interface comes
// with the splitting service.
class ISplitMsWordImporter;
// Makes a split importer; empty when the application has none.
using TSplitMsWordImporterClass = std::function<std::shared_ptr<ISplitMsWordImporter>()>;

class TBaseAppSpecificClassesProvider {
public:
  virtual ~TBaseAppSpecificClassesProvider() = default;
  // None.
  virtual TSplitMsWordImporterClass GetSplitMsWordImporterClass() const { return {}; }
};

// The Word add-in's provider. It answers as the base does until the split
// importer is handed over.
class TWordAddinAppSpecificClassesProvider : public TBaseAppSpecificClassesProvider {
public:
  TSplitMsWordImporterClass GetSplitMsWordImporterClass() const override { return FSplitImporterClass; }
  void SetSplitMsWordImporterClass(TSplitMsWordImporterClass aClass) { FSplitImporterClass = std::move(aClass); }

private:
  TSplitMsWordImporterClass FSplitImporterClass;
};

// The process's provider (the add-in's), made on first use.
TWordAddinAppSpecificClassesProvider& AppSpecificClassesProvider();
// The split importer class, or raises "GetSplitMsWordImporterClass is NOT
// implemented!" when the provider has none.
TSplitMsWordImporterClass RequireSplitMsWordImporterClass();
