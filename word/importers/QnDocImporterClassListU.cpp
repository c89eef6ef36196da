/*
 * Holds descriptor pointers in registration order and answers a file with the first one that
 * accepts it. One instance behind a function-local static serves the process; FreeInstance
 * destroys it, so a reference from Instance must not be kept across that call.
 */
#include "QnDocImporterClassListU.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<TQnDocImporterClassList>& Registry() {
  static std::unique_ptr<TQnDocImporterClassList> registry;
  return registry;
}

}  // namespace

TQnDocImporterClassList& TQnDocImporterClassList::Instance() {
  std::unique_ptr<TQnDocImporterClassList>& r = Registry();
  if (!r) r = std::make_unique<TQnDocImporterClassList>();
  return *r;
}

void TQnDocImporterClassList::FreeInstance() { Registry().reset(); }

void TQnDocImporterClassList::RegisterImporterClass(const TQnDocImporterClass& aImporterClass) {
  // A repeated registration keeps its first position, so the order of choice does not shift.
  if (std::find(FItems.begin(), FItems.end(), &aImporterClass) == FItems.end()) FItems.push_back(&aImporterClass);
}

const TQnDocImporterClass* TQnDocImporterClassList::GetImporterClass(const QString& aFileName,
                                                                     const TQnImportOptions&) const {
  for (const TQnDocImporterClass* cls : FItems)
    if (cls->Supports(aFileName)) return cls;
  return nullptr;
}
