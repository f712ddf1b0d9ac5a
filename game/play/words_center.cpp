/*
 * Turns server question batches into a stream of questions the game can show, and hands the held
 * answers back to the server. LoadBatch first flushes the held answers, then fetches a batch
 * inside the progress runner, drops questions whose words neither list knows, and raises when
 * nothing is left. NextQuestion calls it whenever the queue is used up. Flush guards itself with a
 * busy flag, so a nested call returns at once. UploadJob retries a refused upload only after a
 * log-on, at most twice.
 */
#include "game/play/words_center.h"

#include <algorithm>

#include "core/data_packet.h"
#include "core/exception_log.h"
#include "core/language_code.h"
#include "core/window_services.h"
#include "core/word.h"
#include "game/play/game_client.h"
#include "platform/exception.h"

namespace zabko {

namespace {

// Bar steps of the jobs. The fetch takes one. The upload takes one, plus one per retry, so at most
// three of its four.
constexpr int kFetchSteps = 2;
constexpr int kUploadSteps = 4;
// Refused uploads retried before what is left stays held for the next flush.
constexpr int kUploadRelogons = 2;

// Clears a flag when the scope ends, however it ends.
class TBusyScope {
 public:
  explicit TBusyScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~TBusyScope() { flag_ = false; }

 private:
  bool& flag_;
};

}  // namespace

TWordsCenter::TWordsCenter(const QString& hebrewDatabase, const QString& englishDatabase)
    : hebrew_(app_.WordFiller()), english_(app_.WordFiller()) {
  hebrew_.LoadFromFile(hebrewDatabase);
  english_.LoadFromFile(englishDatabase);
}

void TWordsCenter::SetRange(int firstLetter, int lastLetter, bool updateWanted, bool english) {
  firstLetter_ = firstLetter;
  lastLetter_ = lastLetter;
  updateWanted_ = updateWanted;
  isEnglish_ = english;
  LoadBatch();
}

TTestQuestion TWordsCenter::NextQuestion() {
  // LoadBatch resets next_ to 0 and either leaves at least one question or throws, so the index
  // below is in range whenever it is reached.
  if (next_ >= static_cast<int>(queue_.size())) LoadBatch();
  return queue_[static_cast<size_t>(next_++)];
}

TWord* TWordsCenter::FindWord(qint32 wordId) const {
  // The Hebrew list is searched first: an id present in both lists resolves to the Hebrew word.
  if (TWord* word = hebrew_.FindById(wordId)) return word;
  return english_.FindById(wordId);
}

bool TWordsCenter::IsUsable(const TTestQuestion& q) const {
  // The question word and all four answers must resolve; one unknown id makes the whole question
  // unusable.
  for (qint32 id : {q.WordId, q.Answer1, q.Answer2, q.Answer3, q.Answer4})
    if (!FindWord(id)) return false;
  return true;
}

void TWordsCenter::LoadBatch() {
  // Answers go up before new questions come down.
  Flush();
  next_ = 0;
  queue_.clear();
  // Without a client or a progress runner nothing is fetched, the queue stays empty and the throw
  // below follows.
  if (Progress && Client) {
    Progress->RunJob(kFetchSteps, Text("WordCenter.LoadingQuestions"), [this](IProgress& progress) {
      progress.Step();
      Client->GetQuestions(isEnglish_ ? kEnglishCode : kHebrewCode,
                           static_cast<quint8>(firstLetter_), static_cast<quint8>(lastLetter_),
                           kBatchSize, queue_);
    });
  }
  // A question naming a word the databases do not have could not be shown.
  const size_t fetched = queue_.size();
  std::erase_if(queue_, [this](const TTestQuestion& q) { return !IsUsable(q); });
  if (queue_.size() != fetched)
    LogLine("Questions with words unknown here were left out: " +
            QByteArray::number(qulonglong(fetched - queue_.size())));
  if (queue_.empty()) throw Exception("Failed to get questions from server");
}

void TWordsCenter::FillAnswerRow(TDataPacket& row, qint32 wordId, int choice,
                                 const TTestQuestion& q) {
  row.Clear();
  // All 17 fields start at -1. Only fields 0-5, 10 and 11 are set below; the rest stay -1.
  for (int i = 0; i < kAnswerRowSize; ++i) row.AddInteger(-1);
  row.SetInteger(0, wordId);
  row.SetInteger(1, choice);
  row.SetInteger(2, q.Answer1);
  row.SetInteger(3, q.Answer2);
  row.SetInteger(4, q.Answer3);
  row.SetInteger(5, q.Answer4);
  row.SetInteger(10, kGameAnswerKind);
  row.SetInteger(11, static_cast<int>(q.CurrentStatus));
}

void TWordsCenter::RecordAnswer(qint32 wordId, AnswerKind kind, int choice,
                                const TTestQuestion& question) {
  TDataPacket row;
  FillAnswerRow(row, wordId, choice, question);
  // The language code follows the range last set, not the question itself.
  holder_.AddAnswer(isEnglish_ ? kEnglishCode : kHebrewCode, wordId, &row, kind);
}

void TWordsCenter::Flush() {
  if (flushing_) return;
  // The flag is cleared on every way out of Flush, an exception from the upload job included.
  TBusyScope busy(flushing_);
  if (holder_.IsEmpty()) {
    holder_.Clear();
  } else if (Client && Client->Authenticated && updateWanted_ && Progress) {
    Progress->RunJob(kUploadSteps, Text("WordCenter.UpdatingServer"),
                     [this](IProgress& progress) { UploadJob(progress); });
  } else {
    // No client, not authenticated, updates not wanted or no runner: the held answers are dropped,
    // not kept.
    holder_.Clear();
  }
}

void TWordsCenter::UploadJob(IProgress& progress) {
  progress.Step();
  int relogons = kUploadRelogons;
  while (!holder_.IsEmpty()) {
    // A successful upload goes round again for whatever is still held; only a refused one uses up
    // a retry.
    if (holder_.Upload(*Client)) continue;
    if (relogons == 0) return;  // what is left stays held for the next flush
    progress.Step();
    --relogons;
    // The log-on runs only while the client counts as authenticated and a callback is set;
    // otherwise the upload is simply tried again.
    if (Client->Authenticated && LogOn) LogOn();
  }
}

}  // namespace zabko
