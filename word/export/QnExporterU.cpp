/*
 * Keeps one replaceable factory behind a mutex and makes index exporters from a copy of it.
 */
#include "QnExporterU.h"

#include <mutex>

bool TQnExporter::DoExport(TQnExportOptions&) { return false; }

namespace {

std::mutex gFactoryLock;
TQnExporterFactory gFactory;

}  // namespace

TQnExporterFactory SetIndexExporterFactory(TQnExporterFactory aFactory) {
  std::lock_guard<std::mutex> lock(gFactoryLock);
  std::swap(gFactory, aFactory);
  return aFactory;
}

std::unique_ptr<TQnExporter> NewIndexExporter() {
  TQnExporterFactory factory;
  {
    std::lock_guard<std::mutex> lock(gFactoryLock);
    // The factory is copied so that it runs outside the lock; one that calls
    // SetIndexExporterFactory would otherwise deadlock.
    factory = gFactory;
  }
  std::unique_ptr<TQnExporter> exporter = factory ? factory() : nullptr;
  return exporter ? std::move(exporter) : std::make_unique<TQnExporter>();
}
