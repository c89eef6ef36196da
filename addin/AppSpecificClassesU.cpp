/*
 * Holds the single provider, made on first use, and turns an empty split importer class into an
 * exception, so callers of RequireSplitMsWordImporterClass receive something callable.
 */
#include "AppSpecificClassesU.h"

#include "SysUtilsU.h"

TWordAddinAppSpecificClassesProvider& AppSpecificClassesProvider() {
  static TWordAddinAppSpecificClassesProvider provider;
  return provider;
}

TSplitMsWordImporterClass RequireSplitMsWordImporterClass() {
  TSplitMsWordImporterClass cls = AppSpecificClassesProvider().GetSplitMsWordImporterClass();
  if (!cls) throw Exception(QStringLiteral("GetSplitMsWordImporterClass is NOT implemented!"));
  return cls;
}
