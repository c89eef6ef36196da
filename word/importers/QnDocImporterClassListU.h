// TQnDocImporterClassList: the process-wide registry of importer classes, in
// the order they were registered. For a file the first class that accepts it
// is used, so a class that accepts everything must come last.
#pragma once

#include "QnDocImporterBaseU.h"

#include <QString>

#include <vector>

class TQnDocImporterClassList {
public:
  // The registry, made on first use. Main thread only.
  static TQnDocImporterClassList& Instance();
  // Frees the registry (when the Word services stop); the next Instance
  // starts an empty one.
  static void FreeInstance();

  // Appended unless the same class is already registered.
  void RegisterImporterClass(const TQnDocImporterClass& aImporterClass);
  // The first registered class whose Supports(aFileName) holds; nil when none.
  const TQnDocImporterClass* GetImporterClass(const QString& aFileName, const TQnImportOptions& aOptions) const;

  const std::vector<const TQnDocImporterClass*>& Items() const { return FItems; }
  int Count() const { return int(FItems.size()); }

private:
  std::vector<const TQnDocImporterClass*> FItems;
};
