// A message-box presenter that answers from a script: for tests and for the
// host program's scripted runs. Records every box it was asked to show.
#pragma once

#include "ZuMsgBoxU.h"

#include <QList>

#include <deque>
#include <mutex>

struct TScriptedMsgBox {
  TMsgBoxRequest Request;
  int Answer = 0;
  bool OnMainThread = false;
};

class TScriptedMsgBoxPresenter : public IMsgBoxPresenter {
public:
  // Queues the answers to give, in order. Once they run out, boxes get the
  // non-interactive answer.
  void Answer(std::initializer_list<int> answers);
  int Present(const TMsgBoxRequest& request) override;

  QList<TScriptedMsgBox> Shown() const;
  int ShownCount() const;

private:
  mutable std::mutex FLock;
  std::deque<int> FAnswers;
  QList<TScriptedMsgBox> FShown;
};
