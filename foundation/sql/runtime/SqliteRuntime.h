// SQLite bound at run time: a library built with this runtime calls the
// sqlite3 functions through a table filled from a library opened by name,
// instead of linking one. Binding is all or nothing; a call made before it
// raises "SQLite library is not bound".
#pragma once

#include <QString>

namespace qn {

// Opens the library (RTLD_NOW | RTLD_LOCAL) and resolves every entry; on any
// failure nothing is bound and EInvalidOperation names the library or the
// missing symbol. Binding again replaces the earlier binding.
void BindSqliteLibrary(const QString& soname);
bool SqliteLibraryBound();
// Forgets the binding and closes the library (before the module unloads).
void UnbindSqliteLibrary();

}  // namespace qn
