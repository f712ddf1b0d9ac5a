/*
 * Keeps the server's state in SQLite through TSqliteDb: the constructor applies the schema, and
 * each method runs one or a few prepared statements with numbered parameters. Setters use INSERT
 * OR REPLACE on the table's primary key, so a second write for the same key overwrites the first.
 * Getters return nullopt, zero or a default value when no row matches. Session ids come from the
 * "session" row of counters rather than from the sessions table, so ending sessions never frees an
 * id.
 */
#include "devserver/dev_store.h"

namespace zabko::dev {

namespace {

// Runs at every open. The CREATE ... IF NOT EXISTS statements leave existing tables and rows of a
// file database as they are, while any last_batches table is dropped each time. Primary keys fix
// one row per user, language and word in word_states, one per server and user in data_counts, and
// one per user in metadata and taken_batches. The index on answer_log.at serves the time filter in
// HotWords.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users(id INTEGER PRIMARY KEY, name TEXT UNIQUE NOT NULL,
  password TEXT NOT NULL, key TEXT UNIQUE);
CREATE TABLE IF NOT EXISTS sessions(id INTEGER PRIMARY KEY, server TEXT NOT NULL,
  user_key TEXT NOT NULL, user_name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS word_states(user_key TEXT NOT NULL, lang INTEGER NOT NULL,
  word_id INTEGER NOT NULL, status INTEGER NOT NULL, known INTEGER NOT NULL,
  PRIMARY KEY(user_key, lang, word_id));
CREATE TABLE IF NOT EXISTS data_counts(server TEXT NOT NULL, user_key TEXT NOT NULL,
  count INTEGER NOT NULL, PRIMARY KEY(server, user_key));
CREATE TABLE IF NOT EXISTS metadata(user_key TEXT PRIMARY KEY, count INTEGER NOT NULL,
  url TEXT NOT NULL);
DROP TABLE IF EXISTS last_batches;
CREATE TABLE IF NOT EXISTS taken_batches(user_key TEXT PRIMARY KEY, digests TEXT NOT NULL,
  session INTEGER NOT NULL, last_session INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS answer_log(lang INTEGER NOT NULL, word_id INTEGER NOT NULL,
  right INTEGER NOT NULL, at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS answer_log_at ON answer_log(at);
CREATE TABLE IF NOT EXISTS scores(id INTEGER PRIMARY KEY, name TEXT NOT NULL,
  points INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS counters(name TEXT PRIMARY KEY, value INTEGER NOT NULL);
)sql";

}  // namespace

TDevStore::TDevStore(const QString& fileName) : db_(fileName) {
  db_.Exec(kSchema);
}

QByteArray TDevStore::AddUser(const QByteArray& name, const QByteArray& password) {
  // An existing user keeps its key; only the password is replaced.
  if (auto user = FindUser(name)) {
    db_.Prepare("UPDATE users SET password=?1 WHERE name=?2")
        .Bind(1, password)
        .Bind(2, name)
        .Step();
    return user->key;
  }
  db_.Prepare("INSERT INTO users(name, password) VALUES(?1, ?2)")
      .Bind(1, name)
      .Bind(2, password)
      .Step();
  // The key is built from the new row's id after the insert: the first user gets id 1 and key
  // "U1". A name already present never reaches this point, because of the branch above.
  const QByteArray key = "U" + QByteArray::number(db_.LastInsertId());
  db_.Prepare("UPDATE users SET key=?1 WHERE id=?2")
      .Bind(1, key)
      .Bind(2, db_.LastInsertId())
      .Step();
  return key;
}

std::optional<TDevUser> TDevStore::FindUser(const QByteArray& name) {
  auto q = db_.Prepare("SELECT name, password, key FROM users WHERE name=?1");
  q.Bind(1, name);
  // name is UNIQUE, so at most one row matches.
  if (!q.Step()) return std::nullopt;
  return TDevUser{q.Text(0), q.Text(1), q.Text(2)};
}

std::optional<TDevUser> TDevStore::FindUserByKey(const QByteArray& key) {
  auto q = db_.Prepare("SELECT name, password, key FROM users WHERE key=?1");
  q.Bind(1, key);
  if (!q.Step()) return std::nullopt;
  return TDevUser{q.Text(0), q.Text(1), q.Text(2)};
}

qint32 TDevStore::NewSession(const QByteArray& server, const TDevSession& session) {
  // The counter goes up before it is read, so the first session is 1001. Ids keep rising after
  // EndSession or DropAllSessions, and in a file database across runs.
  AddToCounter("session", 1);
  const qint32 id = LastSessionId();
  db_.Prepare("INSERT INTO sessions(id, server, user_key, user_name) VALUES(?1, ?2, ?3, ?4)")
      .Bind(1, id)
      .Bind(2, server)
      .Bind(3, session.userKey)
      .Bind(4, session.userName)
      .Step();
  return id;
}

qint32 TDevStore::LastSessionId() {
  // Counter gives 0 for a missing row, so this is 1000 before any session exists.
  return static_cast<qint32>(1000 + Counter("session"));
}

std::optional<TDevSession> TDevStore::FindSession(const QByteArray& server, qint32 id) {
  // Both id and server must match, so an id given out by one server is unknown on any other.
  auto q = db_.Prepare("SELECT user_key, user_name FROM sessions WHERE id=?1 AND server=?2");
  q.Bind(1, id).Bind(2, server);
  if (!q.Step()) return std::nullopt;
  return TDevSession{q.Text(0), q.Text(1)};
}

void TDevStore::EndSession(const QByteArray& server, qint32 id) {
  db_.Prepare("DELETE FROM sessions WHERE id=?1 AND server=?2").Bind(1, id).Bind(2, server).Step();
}

void TDevStore::DropAllSessions() {
  // Removes sessions of every server but leaves the counter, so new ids continue above the old
  // ones.
  db_.Exec("DELETE FROM sessions");
}

std::map<qint32, TWordState> TDevStore::WordStates(const QByteArray& userKey, int languageCode) {
  std::map<qint32, TWordState> states;
  auto q =
      db_.Prepare("SELECT word_id, status, known FROM word_states WHERE user_key=?1 AND lang=?2");
  q.Bind(1, userKey).Bind(2, languageCode);
  // Only words with a row appear in the map; a missing word id means the default state.
  while (q.Step())
    states[static_cast<qint32>(q.Int(0))] = TWordState{static_cast<int>(q.Int(1)), q.Int(2) != 0};
  return states;
}

TWordState TDevStore::WordState(const QByteArray& userKey, int languageCode, qint32 wordId) {
  auto q = db_.Prepare(
      "SELECT status, known FROM word_states WHERE user_key=?1 AND lang=?2 AND word_id=?3");
  q.Bind(1, userKey).Bind(2, languageCode).Bind(3, wordId);
  // No row gives status 0 and known false, the same as TWordState's defaults.
  if (!q.Step()) return {};
  return TWordState{static_cast<int>(q.Int(0)), q.Int(1) != 0};
}

void TDevStore::SetWordState(const QByteArray& userKey, int languageCode, qint32 wordId,
                             const TWordState& state) {
  db_.Prepare(
         "INSERT OR REPLACE INTO word_states(user_key, lang, word_id, status, known) "
         "VALUES(?1, ?2, ?3, ?4, ?5)")
      .Bind(1, userKey)
      .Bind(2, languageCode)
      .Bind(3, wordId)
      .Bind(4, state.status)
      .Bind(5, state.known ? 1 : 0)
      .Step();
}

qint32 TDevStore::DataCount(const QByteArray& server, const QByteArray& userKey) {
  auto q = db_.Prepare("SELECT count FROM data_counts WHERE server=?1 AND user_key=?2");
  q.Bind(1, server).Bind(2, userKey);
  // A server and user with no row count as 0.
  return q.Step() ? static_cast<qint32>(q.Int(0)) : 0;
}

void TDevStore::SetDataCount(const QByteArray& server, const QByteArray& userKey, qint32 count) {
  db_.Prepare("INSERT OR REPLACE INTO data_counts(server, user_key, count) VALUES(?1, ?2, ?3)")
      .Bind(1, server)
      .Bind(2, userKey)
      .Bind(3, count)
      .Step();
}

std::optional<TMetaData> TDevStore::MetaData(const QByteArray& userKey) {
  auto q = db_.Prepare("SELECT count, url FROM metadata WHERE user_key=?1");
  q.Bind(1, userKey);
  if (!q.Step()) return std::nullopt;
  return TMetaData{static_cast<qint32>(q.Int(0)), q.Text(1)};
}

void TDevStore::SetMetaData(const QByteArray& userKey, const TMetaData& meta) {
  db_.Prepare("INSERT OR REPLACE INTO metadata(user_key, count, url) VALUES(?1, ?2, ?3)")
      .Bind(1, userKey)
      .Bind(2, meta.count)
      .Bind(3, meta.url)
      .Step();
}

void TDevStore::ClearMetaData(const QByteArray& userKey) {
  db_.Prepare("DELETE FROM metadata WHERE user_key=?1").Bind(1, userKey).Step();
}

std::optional<TTakenBatch> TDevStore::LastBatch(const QByteArray& userKey) {
  auto q =
      db_.Prepare("SELECT digests, session, last_session FROM taken_batches WHERE user_key=?1");
  q.Bind(1, userKey);
  if (!q.Step()) return std::nullopt;
  const QByteArray joined = q.Text(0);
  // Digests are stored joined with commas and split back, so "a,b" becomes [a, b]. An empty string
  // is special-cased to an empty list, because split on it would give one empty element.
  return TTakenBatch{joined.isEmpty() ? QList<QByteArray>() : joined.split(','),
                     static_cast<qint32>(q.Int(1)), static_cast<qint32>(q.Int(2))};
}

void TDevStore::SetLastBatch(const QByteArray& userKey, const TTakenBatch& batch) {
  db_.Prepare(
         "INSERT OR REPLACE INTO taken_batches(user_key, digests, session, last_session) "
         "VALUES(?1, ?2, ?3, ?4)")
      .Bind(1, userKey)
      .Bind(2, batch.digests.join(','))
      .Bind(3, batch.session)
      .Bind(4, batch.lastSession)
      .Step();
}

void TDevStore::ForgetLastBatch(const QByteArray& userKey) {
  db_.Prepare("DELETE FROM taken_batches WHERE user_key=?1").Bind(1, userKey).Step();
}

void TDevStore::LogAnswer(int languageCode, qint32 wordId, bool right, qint64 nowMs) {
  db_.Prepare("INSERT INTO answer_log(lang, word_id, right, at) VALUES(?1, ?2, ?3, ?4)")
      .Bind(1, languageCode)
      .Bind(2, wordId)
      .Bind(3, right ? 1 : 0)
      .Bind(4, nowMs)
      .Step();
}

std::vector<qint32> TDevStore::HotWords(int languageCode, qint64 sinceMs, int limit) {
  std::vector<qint32> ids;
  // Counts only wrong answers at or after sinceMs. Words are ranked by number of wrong answers,
  // then by the latest wrong answer, then by smaller id: if words 5 and 7 both have three wrong
  // answers and 7's latest is newer, 7 comes first.
  auto q = db_.Prepare(
      "SELECT word_id FROM answer_log WHERE lang=?1 AND right=0 AND at>=?2 "
      "GROUP BY word_id ORDER BY COUNT(*) DESC, MAX(at) DESC, word_id LIMIT ?3");
  q.Bind(1, languageCode).Bind(2, sinceMs).Bind(3, limit);
  while (q.Step()) ids.push_back(static_cast<qint32>(q.Int(0)));
  return ids;
}

qint64 TDevStore::Counter(const char* name) {
  auto q = db_.Prepare("SELECT value FROM counters WHERE name=?1");
  q.Bind(1, QByteArray(name));
  // A counter never added to reads as 0.
  return q.Step() ? q.Int(0) : 0;
}

void TDevStore::AddToCounter(const char* name, qint64 delta) {
  // The first call inserts delta as the value, and later calls add to it: delta 1 twice gives 1,
  // then 2.
  db_.Prepare(
         "INSERT INTO counters(name, value) VALUES(?1, ?2) "
         "ON CONFLICT(name) DO UPDATE SET value = value + ?2")
      .Bind(1, QByteArray(name))
      .Bind(2, delta)
      .Step();
}

void TDevStore::AddScore(const QString& name, qint32 points) {
  // Names are stored as UTF-8 bytes, which TopScores decodes back.
  db_.Prepare("INSERT INTO scores(name, points) VALUES(?1, ?2)")
      .Bind(1, name.toUtf8())
      .Bind(2, points)
      .Step();
}

std::vector<std::pair<QString, qint32>> TDevStore::TopScores(int limit) {
  std::vector<std::pair<QString, qint32>> rows;
  // Equal points are ordered by id, so the earlier score comes first.
  auto q = db_.Prepare("SELECT name, points FROM scores ORDER BY points DESC, id LIMIT ?1");
  q.Bind(1, limit);
  while (q.Step()) rows.emplace_back(QString::fromUtf8(q.Text(0)), static_cast<qint32>(q.Int(1)));
  return rows;
}

}  // namespace zabko::dev
