/*
 * Runs the page check on a worker thread with its own connection and lets the owner either take
 * the answer or abandon the check. The worker publishes its connection in a state shared with the
 * owner, and the lock guards both that pointer and the stop flag. Result waits for the answer,
 * while the destructor sets the flag, interrupts a published connection and waits for the thread
 * to end.
 */
#include "DocsDbPageCheckRunU.h"

#include "DocsDbCheckU.h"
#include "SQLite3DbU.h"

#include <mutex>

// The worker's connection, reachable from the opener for an interrupt.
struct TDocsDbPageCheckRun::TState {
  std::mutex Lock;
  TSqlDbConnection* Connection = nullptr;
  bool Stopped = false;
};

TDocsDbPageCheckRun::TDocsDbPageCheckRun(const QString& aFile) : FState(std::make_shared<TState>()) {
  FAnswer = std::async(std::launch::async, [state = FState, aFile]() -> QString {
    TSqlDbConnection c(aFile);
    c.Connect(true, true);
    c.HardenForUntrustedFile();
    {
      std::lock_guard<std::mutex> g(state->Lock);
      // Covers a stop that came while the connection was still opening, when there was nothing to
      // interrupt yet.
      if (state->Stopped) return {};
      state->Connection = &c;
    }
    // Declared after c and so destroyed before it, also when the check raises: the pointer is
    // cleared before the connection it names goes away.
    struct TForget {
      TState& S;
      ~TForget() {
        std::lock_guard<std::mutex> g(S.Lock);
        S.Connection = nullptr;
      }
    } forget{*state};
    return TDocsDbFileCheck::PageCheck(c);
  });
}

TDocsDbPageCheckRun::~TDocsDbPageCheckRun() {
  // Result has already taken the answer, so no check is left to stop.
  if (!FAnswer.valid()) return;
  {
    std::lock_guard<std::mutex> g(FState->Lock);
    FState->Stopped = true;
    if (FState->Connection) FState->Connection->Interrupt();
  }
  try {
    FAnswer.get();
  } catch (...) {
    // An interrupted check raises; nobody wanted its answer.
  }
}

QString TDocsDbPageCheckRun::Result() { return FAnswer.get(); }
