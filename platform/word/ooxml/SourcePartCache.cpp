#include "SourcePartCache.h"

#include "Package.h"

#include <QByteArray>
#include <QHash>

#include <mutex>

namespace word::ooxml::sourcecache {

namespace {

// A few documents' worth: a project uses one template or a handful.
constexpr int kMaxEntries = 16;
// Larger parts are parsed each time rather than held.
constexpr qint64 kMaxPart = qint64(4) << 20;

struct Cache {
  std::mutex lock;
  QHash<QByteArray, std::shared_ptr<const pugi::xml_document>> docs;
  QList<QByteArray> order;  // oldest first
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

pugi::xml_node Root(Package& pkg, const QString& part, Holder& held) {
  // Parsed already (and perhaps changed): the package's own.
  if (pkg.HasDom(part)) return pkg.Dom(part).document_element();
  qint64 size = 0;
  const QByteArray key = pkg.StoredKey(part, &size);
  if (key.isEmpty() || size > kMaxPart) return pkg.Dom(part).document_element();
  Cache& cache = TheCache();
  {
    std::lock_guard<std::mutex> guard(cache.lock);
    if (auto it = cache.docs.constFind(key); it != cache.docs.constEnd()) {
      held.push_back(*it);
      return (*it)->document_element();
    }
  }
  // Parsed by the package (its limits and messages apply), then shared.
  const pugi::xml_node own = pkg.Dom(part).document_element();
  auto copy = std::make_shared<pugi::xml_document>();
  copy->reset(pkg.Dom(part));
  std::lock_guard<std::mutex> guard(cache.lock);
  if (!cache.docs.contains(key)) {
    if (cache.order.size() >= kMaxEntries) cache.docs.remove(cache.order.takeFirst());
    cache.docs.insert(key, copy);
    cache.order << key;
  }
  return own;
}

}  // namespace word::ooxml::sourcecache
