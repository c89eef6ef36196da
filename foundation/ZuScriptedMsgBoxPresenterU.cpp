/*
 * Answers message boxes from a queue and logs each request with its answer and whether it came on
 * the main thread. One mutex covers queue and log, so concurrent boxes each take a different
 * queued answer.
 */
#include "ZuScriptedMsgBoxPresenterU.h"

#include "ZuMainThreadCallU.h"

void TScriptedMsgBoxPresenter::Answer(std::initializer_list<int> answers) {
  std::lock_guard<std::mutex> g(FLock);
  // Appends, so {6, 7} followed by {2} is answered as 6, 7, 2.
  FAnswers.insert(FAnswers.end(), answers.begin(), answers.end());
}

int TScriptedMsgBoxPresenter::Present(const TMsgBoxRequest& request) {
  std::lock_guard<std::mutex> g(FLock);
  TScriptedMsgBox box{request, 0, qn::IsMainThread()};
  if (!FAnswers.empty()) {
    box.Answer = FAnswers.front();
    FAnswers.pop_front();
  } else {
    box.Answer = TNonInteractiveMsgBoxPresenter::AnswerFor(request.Options);
  }
  FShown.append(box);
  return box.Answer;
}

QList<TScriptedMsgBox> TScriptedMsgBoxPresenter::Shown() const {
  std::lock_guard<std::mutex> g(FLock);
  return FShown;
}

int TScriptedMsgBoxPresenter::ShownCount() const {
  std::lock_guard<std::mutex> g(FLock);
  return int(FShown.size());
}
