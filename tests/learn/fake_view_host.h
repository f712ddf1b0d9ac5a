// The main window as its frames and docked views see it, for the tests and the benchmarks: it
// records what it is asked, answers from its fields, hands answers, word moves and the words of
// letters on to the current pack of the central object, and hands out the services it was
// given. Without services (the benchmarks' frames and views ask for none) a request for one
// ends the run: the code asked for more than its test or benchmark set up.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/language_pack.h"
#include "core/word.h"
#include "learn/views/view_host.h"
#include "net/answer_holder.h"
#include "net/zabkolex_central.h"

namespace zabko::test {

class TFakeViewHost : public IViewHost {
 public:
  TFakeViewHost() = default;
  // Flow is the test's: it is looked at when a frame or view asks for it, as tests start anew.
  TFakeViewHost(IProgressRunner& runner, IMessageService& messages, IFlowClock& clock,
                std::unique_ptr<TZabkolexFlow>& flow)
      : runner_(&runner), messages_(&messages), clock_(&clock), flow_(&flow) {}

  // What the frames ask.
  void FocusCurrentView() override { calls << "FocusCurrentView"; }
  void SelectLanguagePack(int code) override {
    calls << "SelectLanguagePack " + QString::number(code);
  }
  void RefreshView() override { calls << "RefreshView"; }
  bool LeaveViewForSwitch() override {
    calls << "LeaveViewForSwitch";
    return leaveAnswer;
  }
  bool CanChangeLetter(TLanguagePack&, ILetterButton*) override { return canChangeLetter; }
  void LetterChosen(TLanguagePack& pack, ILetterButton* button) override {
    calls << "LetterChosen " + QString::number(pack.IndexOfButton(button));
  }
  void ShowWords(const QString& title, const TWordItemList& words) override {
    calls << "ShowWords " + title;
    shown = words;
  }
  void ShowStringList(const QString& title, const TWordItemList& list) override {
    calls << "ShowStringList " + title;
    shown = list;
  }
  void StackLeftPanel(QWidget*) override { calls << "StackLeftPanel"; }
  IProgressRunner& ProgressRunner() override { return Given(runner_, "progress runner"); }
  IMessageService& MessageService() override { return Given(messages_, "message service"); }
  IFlowClock& FlowClock() override { return Given(clock_, "clock"); }
  TZabkolexFlow& Flow() override {
    if (!flow_ || !*flow_) qFatal("TFakeViewHost: the test gave no connection flow");
    return **flow_;
  }

  // What the views ask besides.
  void AddAnswer(qint32 wordId, AnswerKind kind, const TDataPacket* detail) override {
    answers.push_back({wordId, kind});
    Central().AnswerHolder().AddAnswer(Central().CurrentLanguagePack()->GetCode(), wordId, detail,
                                       kind);
  }
  void MoveWord(TWord& word, TWordStatus from, TWordStatus to) override {
    TLanguagePack* pack = Central().CurrentLanguagePack();
    pack->MoveWord(pack->GetLetterIndex(word), from, to);
    moves.push_back({word.Id, to});
  }
  bool ConfirmLeaveTest() override { return confirmAnswer; }
  void ShowConnectionError() override { ++connectionErrors; }
  bool IsLeftToRight() const override { return leftToRight; }
  void ClearLetter() override { selected = -1; }
  void SelectLetter(int index) override { selected = index; }
  int SelectedLetter() const override { return selected; }
  void AddWordsOfLetters(TWordItemList& list, int first, int last, bool skipKnown) override {
    Central().CurrentLanguagePack()->AddWordsOfLetters(list, first, last, skipKnown);
  }
  // Recorded as "BuildSubjectList <first>..<last>" and
  // "BuildSubjectListOfSubject <subject> <first>..<last>".
  void BuildSubjectList(TSubjectItemList& list, TLetterSpan letters) override {
    calls << "BuildSubjectList " + Letters(letters);
    list = subjects;
  }
  void BuildSubjectListOfSubject(qint32 subject, TSubjectItemList& list,
                                 TLetterSpan letters) override {
    calls << QStringLiteral("BuildSubjectListOfSubject %1 ").arg(subject) + Letters(letters);
    list = subjects.mid(0, 1);
    if (const auto found = subSubjects.find(subject); found != subSubjects.end())
      list += found->second;
  }
  void SetComboDropWidth(QComboBox*, int) override {}

  QStringList calls;
  TWordItemList shown;
  bool leaveAnswer = true;
  bool canChangeLetter = true;
  std::vector<std::pair<qint32, AnswerKind>> answers;
  std::vector<std::pair<qint32, TWordStatus>> moves;  // word id, new status
  int connectionErrors = 0;
  bool confirmAnswer = true;
  bool leftToRight = false;
  int selected = -1;
  // The subject boxes' entries: the subjects' box gets Subjects; a subject's sub-subject box
  // gets the first of Subjects (all subjects) and that subject's entries here.
  TSubjectItemList subjects;
  std::map<qint32, TSubjectItemList> subSubjects;

 private:
  template <typename T>
  static T& Given(T* service, const char* name) {
    if (!service) qFatal("TFakeViewHost: the test gave no %s", name);
    return *service;
  }
  static QString Letters(TLetterSpan letters) {
    return QStringLiteral("%1..%2").arg(letters.First).arg(letters.Last);
  }

  IProgressRunner* runner_ = nullptr;
  IMessageService* messages_ = nullptr;
  IFlowClock* clock_ = nullptr;
  std::unique_ptr<TZabkolexFlow>* flow_ = nullptr;
};

}  // namespace zabko::test
