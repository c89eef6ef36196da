// The sqlite3 functions the code calls, one row each: result type, name,
// parameter list, argument list. The run-time binding makes one entry point
// and one table slot of each row; a function the code starts to use is added
// here (the link fails until it is).
#pragma once

#include <sqlite3.h>

// Expands a caller-supplied macro X once per row, so code generated from the list stays in step
// with it; the list itself declares nothing. The parentheses around the last two fields keep their
// commas inside one macro argument: with X(R, N, P, A), "R N P" gives "int sqlite3_step
// (sqlite3_stmt * st)" and a function pointer followed by A gives the call "(st)". The argument
// list must therefore repeat the parameter names in the same order. Some rows return void, so an
// expansion cannot store every result in a variable. Each row except the last needs its trailing
// backslash, or the list ends there.
#define QN_SQLITE_FUNCTIONS(X)                                                                              \
  X(int, sqlite3_open_v2, (const char* f, sqlite3** db, int flags, const char* vfs), (f, db, flags, vfs))  \
  X(int, sqlite3_close, (sqlite3 * db), (db))                                                               \
  X(int, sqlite3_close_v2, (sqlite3 * db), (db))                                                            \
  X(int, sqlite3_exec, (sqlite3 * db, const char* sql, int (*cb)(void*, int, char**, char**), void* arg,   \
                        char** err),                                                                        \
    (db, sql, cb, arg, err))                                                                                \
  X(int, sqlite3_busy_handler, (sqlite3 * db, int (*cb)(void*, int), void* arg), (db, cb, arg))             \
  X(void*, sqlite3_rollback_hook, (sqlite3 * db, void (*cb)(void*), void* arg), (db, cb, arg))               \
  X(int, sqlite3_trace_v2, (sqlite3 * db, unsigned mask, int (*cb)(unsigned, void*, void*, void*),          \
                            void* ctx),                                                                     \
    (db, mask, cb, ctx))                                                                                    \
  X(int, sqlite3_create_collation_v2, (sqlite3 * db, const char* name, int rep, void* arg,                  \
                                       int (*cmp)(void*, int, const void*, int, const void*),               \
                                       void (*destroy)(void*)),                                             \
    (db, name, rep, arg, cmp, destroy))                                                                     \
  X(int, sqlite3_limit, (sqlite3 * db, int id, int value), (db, id, value))                                 \
  X(int, sqlite3_get_autocommit, (sqlite3 * db), (db))                                                      \
  X(int, sqlite3_db_readonly, (sqlite3 * db, const char* name), (db, name))                                 \
  X(int, sqlite3_changes, (sqlite3 * db), (db))                                                             \
  X(sqlite3_int64, sqlite3_total_changes64, (sqlite3 * db), (db))                                           \
  X(void, sqlite3_interrupt, (sqlite3 * db), (db))                                                          \
  X(sqlite3_int64, sqlite3_last_insert_rowid, (sqlite3 * db), (db))                                         \
  X(int, sqlite3_errcode, (sqlite3 * db), (db))                                                             \
  X(const char*, sqlite3_errmsg, (sqlite3 * db), (db))                                                      \
  X(const char*, sqlite3_errstr, (int rc), (rc))                                                            \
  X(void, sqlite3_free, (void* p), (p))                                                                     \
  X(int, sqlite3_prepare_v2, (sqlite3 * db, const char* sql, int n, sqlite3_stmt** st, const char** tail), \
    (db, sql, n, st, tail))                                                                                 \
  X(int, sqlite3_step, (sqlite3_stmt * st), (st))                                                           \
  X(int, sqlite3_reset, (sqlite3_stmt * st), (st))                                                          \
  X(int, sqlite3_finalize, (sqlite3_stmt * st), (st))                                                       \
  X(int, sqlite3_clear_bindings, (sqlite3_stmt * st), (st))                                                 \
  X(sqlite3*, sqlite3_db_handle, (sqlite3_stmt * st), (st))                                                 \
  X(int, sqlite3_bind_parameter_count, (sqlite3_stmt * st), (st))                                           \
  X(int, sqlite3_bind_null, (sqlite3_stmt * st, int i), (st, i))                                            \
  X(int, sqlite3_bind_int64, (sqlite3_stmt * st, int i, sqlite3_int64 v), (st, i, v))                       \
  X(int, sqlite3_bind_double, (sqlite3_stmt * st, int i, double v), (st, i, v))                             \
  X(int, sqlite3_bind_text64, (sqlite3_stmt * st, int i, const char* v, sqlite3_uint64 n,                   \
                               void (*destroy)(void*), unsigned char enc),                                  \
    (st, i, v, n, destroy, enc))                                                                            \
  X(int, sqlite3_bind_blob64, (sqlite3_stmt * st, int i, const void* v, sqlite3_uint64 n,                   \
                               void (*destroy)(void*)),                                                     \
    (st, i, v, n, destroy))                                                                                 \
  X(int, sqlite3_bind_zeroblob64, (sqlite3_stmt * st, int i, sqlite3_uint64 n), (st, i, n))                 \
  X(int, sqlite3_column_count, (sqlite3_stmt * st), (st))                                                   \
  X(const char*, sqlite3_column_name, (sqlite3_stmt * st, int i), (st, i))                                  \
  X(int, sqlite3_column_type, (sqlite3_stmt * st, int i), (st, i))                                          \
  X(sqlite3_int64, sqlite3_column_int64, (sqlite3_stmt * st, int i), (st, i))                               \
  X(double, sqlite3_column_double, (sqlite3_stmt * st, int i), (st, i))                                     \
  X(const unsigned char*, sqlite3_column_text, (sqlite3_stmt * st, int i), (st, i))                         \
  X(const void*, sqlite3_column_blob, (sqlite3_stmt * st, int i), (st, i))                                  \
  X(int, sqlite3_column_bytes, (sqlite3_stmt * st, int i), (st, i))                                         \
  X(int, sqlite3_blob_open, (sqlite3 * db, const char* dbName, const char* tbl, const char* column,      \
                             sqlite3_int64 row, int flags, sqlite3_blob** blob),                            \
    (db, dbName, tbl, column, row, flags, blob))                                                          \
  X(int, sqlite3_blob_close, (sqlite3_blob * b), (b))                                                       \
  X(int, sqlite3_blob_bytes, (sqlite3_blob * b), (b))                                                       \
  X(int, sqlite3_blob_read, (sqlite3_blob * b, void* to, int n, int offset), (b, to, n, offset))            \
  X(int, sqlite3_blob_write, (sqlite3_blob * b, const void* from, int n, int offset), (b, from, n, offset)) \
  X(sqlite3_backup*, sqlite3_backup_init, (sqlite3 * to, const char* toName, sqlite3* from,                 \
                                           const char* fromName),                                           \
    (to, toName, from, fromName))                                                                           \
  X(int, sqlite3_backup_step, (sqlite3_backup * b, int pages), (b, pages))                                  \
  X(int, sqlite3_backup_finish, (sqlite3_backup * b), (b))                                                  \
  X(int, sqlite3_backup_remaining, (sqlite3_backup * b), (b))                                               \
  X(int, sqlite3_backup_pagecount, (sqlite3_backup * b), (b))
