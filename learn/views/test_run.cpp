/*
 * TTestRun runs a series of questions and leaves drawing, uploads and sounds to an ITestRunHost.
 * Start copies the settings, resets the counters and fetches a batch; PopQuestion takes questions
 * from the front and looks up each word through findWord_. HandleEvent routes panel events:
 * answers go to Record, which reports them to the host, moves the word's status and files it in
 * one of three lists. nextNumber_ counts the questions taken, and IsLastAnswered compares it with
 * the count to end the series.
 */
#include "learn/views/test_run.h"

#include "core/word.h"
#include "learn/views/question_rules.h"
#include "net/answer_holder.h"
#include "net/answer_report.h"

namespace zabko {

// The host is held by reference and must outlive the run.
TTestRun::TTestRun(ITestRunHost& host, TFindWord findWord)
    : host_(host), findWord_(std::move(findWord)) {}

bool TTestRun::Start(const TTestSettings& settings) {
  settings_ = settings;
  // IsInProgress stays false until the first PopQuestion.
  currentWord_ = nullptr;
  ResetSeries();
  return FetchFullBatch();
}

bool TTestRun::FetchFullBatch() {
  std::vector<TTestQuestion> fetched;
  if (!host_.FetchBatch(settings_, fetched)) {
    batch_.clear();
    return false;
  }
  // Questions whose word id the lookup cannot resolve at fetch time are dropped here.
  DropUnaskableQuestions(fetched, [this](qint32 id) { return findWord_(id) != nullptr; });
  batch_ = std::move(fetched);
  // With a count of 10 and 7 questions left, the host is told (10, 7) and false is returned,
  // though batch_ keeps the 7.
  if (static_cast<int>(batch_.size()) < settings_.QuestionCount) {
    host_.ShowTooManyQuestions(settings_.QuestionCount, static_cast<int>(batch_.size()));
    return false;
  }
  return true;
}

void TTestRun::ResetSeries() {
  rightCount_ = wrongCount_ = notKnownCount_ = 0;
  knownWords_.clear();
  wrongWords_.clear();
  notKnownWords_.clear();
  // 1 means no question of this series has been taken yet.
  nextNumber_ = 1;
}

void TTestRun::PopQuestion() {
  // An empty batch leaves the current question and word as they were.
  if (batch_.empty()) return;
  current_ = batch_.front();
  batch_.erase(batch_.begin());
  currentWord_ = findWord_(current_.WordId);
  // After taking the tenth question of a ten-question series this is 11, so the next Advance ends
  // the series.
  ++nextNumber_;
}

bool TTestRun::Advance() {
  if (IsLastAnswered()) {
    EndSeries();
    return false;
  }
  PopQuestion();
  return true;
}

void TTestRun::Record(TSubTestEvent event) {
  // With no current word (ended series or unresolved id) the answer is neither reported nor
  // counted.
  if (currentWord_ == nullptr) return;
  // NotKnown is not right: it is reported as kAnswerWrong and moves the word to StatusIfWrong, yet
  // lands in its own list.
  const bool right = event == TSubTestEvent::Right;
  TDataPacket& report = host_.CurrentReport();
  report.SetInteger(report::kQuestionCount, settings_.QuestionCount);
  host_.AddAnswer(current_.WordId, right ? kAnswerRight : kAnswerWrong, report);
  host_.MoveWord(*currentWord_, current_.CurrentStatus,
                 right ? current_.StatusIfRight : current_.StatusIfWrong);
  switch (event) {
    case TSubTestEvent::NotKnown:
      ++notKnownCount_;
      notKnownWords_.append(currentWord_);
      break;
    case TSubTestEvent::Wrong:
      ++wrongCount_;
      wrongWords_.append(currentWord_);
      break;
    // Only Right reaches here, since HandleEvent calls Record for NotKnown, Wrong and Right alone.
    default:
      ++rightCount_;
      knownWords_.append(currentWord_);
      break;
  }
  host_.NextQuestion();
}

bool TTestRun::Restart() {
  // The leftover batch is reused while it still holds the count; if a refetch fails, the options
  // page is shown and the old counters stay.
  if (static_cast<int>(batch_.size()) < settings_.QuestionCount && !FetchFullBatch()) {
    currentWord_ = nullptr;
    host_.ShowIntro();
    return false;
  }
  ResetSeries();
  return true;
}

void TTestRun::HandleEvent(TSubTestEvent event) {
  switch (event) {
    case TSubTestEvent::NotKnown:
    case TSubTestEvent::Wrong:
    case TSubTestEvent::Right: Record(event); break;
    case TSubTestEvent::AnotherSeries:
      // The next question is shown only when the further series could start.
      if (Restart()) host_.NextQuestion();
      break;
    case TSubTestEvent::ShowWrong:
      host_.ShowWordList(QStringLiteral("WordsIWrong"), wrongWords_);
      break;
    case TSubTestEvent::ShowRight:
      host_.ShowWordList(QStringLiteral("WordsIKnew"), knownWords_);
      break;
    case TSubTestEvent::ShowNotKnown:
      host_.ShowWordList(QStringLiteral("WordsINotKnew"), notKnownWords_);
      break;
    case TSubTestEvent::PlayWord:
      // Sound events do nothing without a current word, as on the summary.
      if (currentWord_) host_.PlaySound(currentWord_->MainSound.Name);
      break;
    case TSubTestEvent::BackToOptions: host_.BackToOptions(); break;
    case TSubTestEvent::PlayExample:
      if (currentWord_) host_.PlaySound(currentWord_->ExampleSound1.Name);
      break;
    case TSubTestEvent::PlayExplanation:
      if (currentWord_) host_.PlaySound(currentWord_->ExampleSound2.Name);
      break;
    default: break;
  }
}

}  // namespace zabko
