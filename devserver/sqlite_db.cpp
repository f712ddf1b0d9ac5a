/*
 * Wraps the SQLite C API. A connection caches one prepared statement per SQL text and turns every
 * error into the system's Exception, and a statement handle borrows a cached statement for a
 * single use. The connection owns and finalises the statements, while a TSqlStatement only resets
 * its statement when it goes out of scope.
 */
#include "devserver/sqlite_db.h"

#include "platform/exception.h"

namespace zabko::dev {

TSqlStatement::~TSqlStatement() {
  // Resetting and clearing the bindings leaves the cached handle ready for the next Prepare of the
  // same SQL; it is not finalised here.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

TSqlStatement& TSqlStatement::Bind(int index, qint64 value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) db_.Fail("bind");
  return *this;
}

TSqlStatement& TSqlStatement::Bind(int index, const QByteArray& value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the QByteArray need not outlive the
  // statement.
  if (sqlite3_bind_text(stmt_, index, value.constData(), static_cast<int>(value.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK)
    db_.Fail("bind");
  return *this;
}

bool TSqlStatement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  db_.Fail("step");
}

qint64 TSqlStatement::Int(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

QByteArray TSqlStatement::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // A NULL column gives an empty array. The length comes from sqlite3_column_bytes, so embedded
  // zero bytes are kept.
  return text ? QByteArray(text, sqlite3_column_bytes(stmt_, column)) : QByteArray();
}

bool TSqlStatement::IsNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

TSqliteDb::TSqliteDb(const QString& fileName) {
  const QByteArray name = fileName.toUtf8();
  if (sqlite3_open_v2(name.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    // A failed open can still leave a handle, so the message is read from it before it is closed.
    const QString message = QString("Cannot open database %1: %2")
                                .arg(fileName, QString::fromUtf8(sqlite3_errmsg(db_)));
    sqlite3_close(db_);
    throw Exception(message);
  }
  if (fileName != ":memory:") {
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
  }
}

TSqliteDb::~TSqliteDb() {
  // Statements are finalised before the close, because SQLite does not close a connection that
  // still has unfinalised statements.
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

void TSqliteDb::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const QString message = QString("SQL error: %1").arg(QString::fromUtf8(error));
    sqlite3_free(error);
    throw Exception(message);
  }
}

TSqlStatement TSqliteDb::Prepare(const char* sql) {
  // The cache is keyed by SQL text, so two statements alive at the same time for the same SQL
  // share one handle.
  auto it = cache_.find(sql);
  if (it == cache_.end()) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) Fail("prepare");
    it = cache_.emplace(sql, stmt).first;
  }
  return TSqlStatement(*this, it->second);
}

void TSqliteDb::Fail(const char* what) const {
  throw Exception(QString("SQL %1 failed: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(db_))));
}

}  // namespace zabko::dev
