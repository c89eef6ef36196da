/*
 * Registers the importer classes in a fixed order of choice, each through its process-long
 * descriptor, so that a repeated call passes the same addresses.
 */
#include "QnDocImportersU.h"

#include "MSWordSupportedDocsImporterU.h"
#include "NoConversionImporterU.h"
#include "PdfFileImporterU.h"
#include "QnDocImporterClassListU.h"
#include "TextFileImporterU.h"

void RegisterQnDocImporterClasses() {
  TQnDocImporterClassList& list = TQnDocImporterClassList::Instance();
  // Ahead of Word's importer, which may accept the same extensions.
  list.RegisterImporterClass(QnDocImporterClassOf<TTextFileImporter>());
  list.RegisterImporterClass(QnDocImporterClassOf<TPdfFileImporter>());
  list.RegisterImporterClass(QnDocImporterClassOf<TMSWordSupportedDocsImporter>());
  list.RegisterImporterClass(QnDocImporterClassOf<TNoConversionImporter>());
}
