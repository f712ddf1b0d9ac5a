/*
 * Keeps queued answers as four parallel columns in one packet: language codes, word ids and kinds
 * as integer lists, and one detail packet per answer. AddAnswer appends to every column, and
 * DropFirst and Clear cut all of them together, so the columns keep equal length; IsValidQueue
 * checks that rule on a packet read from disk. LoadFromFile restores the queue, salvages the whole
 * rows of a cut file through TakeWholeAnswers, and moves a damaged file aside. Upload sends the
 * first batch, drops it only after a matching reply, then reports the known-mark results to
 * OnMarkResult.
 */
#include "net/answer_holder.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

#include "core/exception_log.h"
#include "net/zabkolex_client.h"
#include "platform/atomic_file.h"
#include "platform/exception.h"
#include "platform/exception_handler.h"

namespace zabko {

namespace {
constexpr int kColumns = 4;
// A reply byte with this value means the server gave no status for that mark, and Upload reports
// nothing for it.
constexpr quint8 kNoResult = 0xFF;

// Only these kinds get a status byte in the UpdateWords reply; test answers get none.
bool IsMark(int kind) {
  return kind == kAnswerMarkedKnown || kind == kAnswerMarkRemoved;
}
}  // namespace

// Creates the four columns once; every other method indexes GetPacket(0..3) without checking that
// they exist.
TAnswerHolder::TAnswerHolder() {
  for (int i = 0; i < kColumns; ++i) data_.AddNewPacket();
}

void TAnswerHolder::AddAnswer(qint32 languageCode, qint32 wordId, const TDataPacket* detail,
                              AnswerKind kind) {
  data_.GetPacket(0)->AddInteger(languageCode);
  data_.GetPacket(1)->AddInteger(wordId);
  data_.GetPacket(2)->AddInteger(static_cast<qint32>(kind));
  // A detail packet is added even when detail is null, so column 3 stays as long as the integer
  // columns.
  TDataPacket* entry = data_.GetPacket(3)->AddNewPacket();
  if (detail) entry->Assign(*detail);
}

int TAnswerHolder::Count() const {
  return data_.GetPacket(0)->IntegerCount();
}

void TAnswerHolder::Clear() {
  // Empties each column but keeps the four column packets, so later indexing stays valid.
  for (int i = 0; i < kColumns - 1; ++i) data_.GetPacket(i)->Clear();
  data_.GetPacket(3)->Clear();
}

void TAnswerHolder::TakeQueue(TAnswerHolder& other) {
  // Only the packet moves; OnMarkResult is not touched, so each holder keeps its own listener.
  data_.Assign(other.data_);
  other.Clear();
}

void TAnswerHolder::DropFirst(int count) {
  // Clamped to Count: DropFirst(150) on 100 answers removes 100; zero or a negative count does
  // nothing.
  const int n = std::min(count, Count());
  if (n <= 0) return;
  for (int i = 0; i < kColumns - 1; ++i) data_.GetPacket(i)->DeleteIntegers(0, n);
  data_.GetPacket(3)->DeletePackets(0, n);
}

bool TAnswerHolder::IsValidQueue(const TDataPacket& packet) {
  // Count reads column 0 and Upload indexes the others by the same row, so a file whose columns
  // differ in length is refused.
  if (packet.PacketCount() != kColumns) return false;
  const int n = packet.GetPacket(0)->IntegerCount();
  return packet.GetPacket(1)->IntegerCount() == n && packet.GetPacket(2)->IntegerCount() == n &&
         packet.GetPacket(3)->PacketCount() == n;
}

namespace {

// Moves a damaged answers file out of the way of the next save: "<name>.damaged", numbered when
// that is taken. The answers in it are the learner's, so it is never simply overwritten.
void MoveAside(const QString& fileName, const QString& why) {
  QString target = fileName + QStringLiteral(".damaged");
  for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
    target = fileName + QStringLiteral(".damaged.") + QString::number(n);
  if (QDir().rename(fileName, target)) {
    // The learner's answers stay private, as in the file that replaces it (a link is left as
    // it is: its mode is its target's).
    const QFileInfo kept(target);
    if (kept.isFile() && !kept.isSymLink() &&
        ::chmod(QFile::encodeName(target).constData(), kPrivateFileMode) != 0)
      LogLine(QStringLiteral("The answers file kept as %1 could not be made private")
                  .arg(target)
                  .toUtf8());
    LogLine(QStringLiteral("The answers file %1 %2; it is kept as %3")
                .arg(fileName, why, target)
                .toUtf8());
  } else {
    LogLine(QStringLiteral("The answers file %1 %2 and could not be moved aside")
                .arg(fileName, why)
                .toUtf8());
  }
}

}  // namespace

void TAnswerHolder::LoadFromFile(const QString& fileName) {
  try {
    QFile file(fileName);
    // The new file is written empty with the private mode, and the queue in memory is kept.
    if (!file.exists()) {
      // An empty file is an empty queue.
      WriteFileAtomically(fileName, QByteArray(), kPrivateFileMode);
      return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
      MoveAside(fileName, QStringLiteral("cannot be read"));
      return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // An empty file leaves the queue in memory as it is; it is not cleared.
    if (bytes.isEmpty()) return;
    TDataPacket loaded;
    std::vector<const TDataPacket*> cut;
    bool whole = false;
    try {
      // cut collects the packets that were read only in part, and a false result means the data
      // ended early; a parse exception moves the file aside untouched.
      whole = loaded.LoadWholeElements(bytes, &cut);
    } catch (const Exception& e) {
      MoveAside(fileName, QStringLiteral("is damaged (%1)").arg(e.Message()));
      return;
    }
    if (whole) {
      if (!IsValidQueue(loaded)) {
        MoveAside(fileName, QStringLiteral("holds no answer queue"));
        return;
      }
      // A whole, valid file replaces the queue in memory.
      data_.Assign(loaded);
      return;
    }
    // The readable rows replace the queue when there are any, yet the file is still moved aside so
    // the next save cannot overwrite the rest; with 5 rows and 3 whole details the log says 5
    // kept, 2 without detail.
    const auto [rows, details] = TakeWholeAnswers(loaded, cut);
    MoveAside(fileName, QStringLiteral("is damaged: %1 of its answers were read whole and are kept "
                                       "(%2 without the detail that was cut)")
                            .arg(rows)
                            .arg(rows - details));
  } catch (...) {
    // Loading raises nothing: the queue in memory stays as it was. The log records the cause.
    RecordCaughtException(std::current_exception());
  }
}

std::pair<int, int> TAnswerHolder::TakeWholeAnswers(const TDataPacket& loaded,
                                                    const std::vector<const TDataPacket*>& cut) {
  // The three integer columns are needed; the detail column may be missing altogether.
  if (loaded.PacketCount() < kColumns - 1) return {0, 0};
  // An answer is whole when its language code, word id and kind are: those decide what the
  // server counts. Its detail goes with it when that was read whole too.
  int rows = loaded.GetPacket(0)->IntegerCount();
  // Rows stop at the shortest integer column: with 7 language codes, 7 word ids and 5 kinds, 5
  // rows are whole.
  for (int column = 1; column < kColumns - 1; ++column)
    rows = std::min(rows, loaded.GetPacket(column)->IntegerCount());
  // Returning before Clear keeps the queue in memory when nothing could be salvaged.
  if (rows == 0) return {0, 0};
  const TDataPacket* details =
      loaded.PacketCount() > kColumns - 1 ? loaded.GetPacket(kColumns - 1) : nullptr;
  Clear();
  int wholeDetails = 0;
  for (int i = 0; i < rows; ++i) {
    const TDataPacket* detail =
        details && i < details->PacketCount() ? details->GetPacket(i) : nullptr;
    // A detail that is listed in cut was read only in part, so its answer is kept with an empty
    // detail.
    if (detail && std::find(cut.begin(), cut.end(), detail) != cut.end()) detail = nullptr;
    if (detail) ++wholeDetails;
    AddAnswer(loaded.GetPacket(0)->GetInteger(i), loaded.GetPacket(1)->GetInteger(i), detail,
              static_cast<AnswerKind>(static_cast<quint8>(loaded.GetPacket(2)->GetInteger(i))));
  }
  return {rows, wholeDetails};
}

void TAnswerHolder::SaveToFile(const QString& fileName) const {
  WriteFileAtomically(fileName, data_.SaveToBytes(), kPrivateFileMode);
}

bool TAnswerHolder::Upload(TZabkolexClient& client) {
  // An empty queue counts as a successful upload, and no request is sent.
  if (IsEmpty()) return true;
  // With 250 answers queued, the first 100 go now and the rest go on later calls.
  const int n = std::min(kBatchSize, Count());
  const TDataPacket& langs = *data_.GetPacket(0);
  const TDataPacket& ids = *data_.GetPacket(1);
  const TDataPacket& kinds = *data_.GetPacket(2);
  const TDataPacket& details = *data_.GetPacket(3);

  TDataPacket request, reply;
  TDataPacket* args = client.BeginSessionRequest("UpdateWords", request);
  int marks = 0;
  for (int i = 0; i < n; ++i) {
    const int kind = kinds.GetInteger(i);
    TDataPacket* entry = args->AddNewPacket();
    entry->AddInteger(langs.GetInteger(i));
    entry->AddInteger(ids.GetInteger(i));
    // Each entry holds the language code, the word id, whether the row is a mark, and a flag that
    // is true for a right answer or a word marked known, followed by a copy of the detail.
    entry->AddBoolean(IsMark(kind));
    entry->AddBoolean(kind == kAnswerRight || kind == kAnswerMarkedKnown);
    entry->AddNewPacket()->Assign(*details.GetPacket(i));
    if (IsMark(kind)) ++marks;
  }
  // If Call raises on a server error, DropFirst is not reached either, so the batch stays queued.
  if (!client.Call(request, reply, TBasePacketClient::kTries)) return false;
  // The reply holds one status byte per mark, in batch order; with any other count the bytes
  // cannot be matched to the marks, so nothing is dropped.
  if (reply.ByteCount() != marks) {
    LogLine("UpdateWords: " + QByteArray::number(reply.ByteCount()) + " results for " +
            QByteArray::number(marks) + " known marks; the answers stay queued");
    return false;
  }
  // The batch leaves the queue before anyone is told of the results, so a listener that fails
  // cannot keep answers the server has already taken.
  struct TMarkResult {
    qint32 languageCode, wordId;
    TWordStatus status;
    bool removed;
  };
  std::vector<TMarkResult> results;
  int byte = 0;
  // Each mark takes the next reply byte. For the kinds wrong, marked, right, removed, byte 0 goes
  // to the second row and byte 1 to the fourth.
  for (int i = 0; i < n; ++i) {
    const int kind = kinds.GetInteger(i);
    if (!IsMark(kind)) continue;
    const quint8 status = reply.GetByte(byte++);
    if (status != kNoResult)
      results.push_back({langs.GetInteger(i), ids.GetInteger(i), static_cast<TWordStatus>(status),
                         kind == kAnswerMarkRemoved});
  }
  DropFirst(n);
  if (OnMarkResult)
    for (const TMarkResult& r : results)
      OnMarkResult(r.languageCode, r.wordId, r.status, r.removed);
  return true;
}

}  // namespace zabko
