#include "SqliteRuntime.h"

#include "SqliteFunctions.h"
#include "SysUtilsU.h"

#include <QFile>

#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <mutex>

namespace {

struct TSqliteTable {
#define QN_SQLITE_SLOT(result, name, params, args) result(*name) params = nullptr;
  QN_SQLITE_FUNCTIONS(QN_SQLITE_SLOT)
#undef QN_SQLITE_SLOT
  int (*sqlite3_db_config)(sqlite3*, int, ...) = nullptr;
  void* handle = nullptr;
};

std::atomic<TSqliteTable*> gTable{nullptr};
std::mutex gBindLock;

const TSqliteTable& table() {
  const TSqliteTable* t = gTable.load(std::memory_order_acquire);
  if (!t) throw EInvalidOperation(QStringLiteral("SQLite library is not bound"));
  return *t;
}

// Resolves one entry; false when the library lacks it.
template <class F>
bool resolve(void* handle, const char* name, F** slot) {
  *slot = reinterpret_cast<F*>(dlsym(handle, name));
  return *slot != nullptr;
}

}  // namespace

namespace qn {

void BindSqliteLibrary(const QString& soname) {
  std::lock_guard<std::mutex> g(gBindLock);
  dlerror();
  void* handle = dlopen(QFile::encodeName(soname).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    throw EInvalidOperation(QStringLiteral("Cannot load the SQLite library \"%1\": %2")
                                .arg(soname, why ? QString::fromLocal8Bit(why) : QStringLiteral("unknown error")));
  }
  auto* t = new TSqliteTable;
  t->handle = handle;
  const char* missing = nullptr;
#define QN_SQLITE_RESOLVE(result, name, params, args) \
  if (!missing && !resolve(handle, #name, &t->name)) missing = #name;
  QN_SQLITE_FUNCTIONS(QN_SQLITE_RESOLVE)
#undef QN_SQLITE_RESOLVE
  if (!missing && !resolve(handle, "sqlite3_db_config", &t->sqlite3_db_config)) missing = "sqlite3_db_config";
  if (missing) {
    // All or nothing: a half-bound table would fail later at some first call.
    delete t;
    dlclose(handle);
    throw EInvalidOperation(QStringLiteral("The SQLite library \"%1\" lacks %2").arg(soname, QString::fromLatin1(missing)));
  }
  // An earlier binding's library stays open: connections made through it
  // may still be alive.
  gTable.store(t, std::memory_order_release);
}

bool SqliteLibraryBound() { return gTable.load(std::memory_order_acquire) != nullptr; }

void UnbindSqliteLibrary() {
  std::lock_guard<std::mutex> g(gBindLock);
  TSqliteTable* t = gTable.exchange(nullptr, std::memory_order_acq_rel);
  if (!t) return;
  dlclose(t->handle);
  delete t;
}

}  // namespace qn

// The entry points the SQL layer links against, each forwarding to the
// bound library.
extern "C" {

#define QN_SQLITE_ENTRY(result, name, params, args) \
  result name params { return table().name args; }
QN_SQLITE_FUNCTIONS(QN_SQLITE_ENTRY)
#undef QN_SQLITE_ENTRY

// Variadic in SQLite; the code uses only the (int value, int* result) form
// (SQLITE_DBCONFIG_DEFENSIVE and its kind), which is what is forwarded.
int sqlite3_db_config(sqlite3* db, int op, ...) {
  va_list ap;
  va_start(ap, op);
  const int value = va_arg(ap, int);
  int* result = va_arg(ap, int*);
  va_end(ap);
  return table().sqlite3_db_config(db, op, value, result);
}

}  // extern "C"
