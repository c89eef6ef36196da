// A thread object in the manner of the class library's TThread, over
// std::thread: Execute is the body, Terminate only sets a flag the body
// polls, WaitFor waits for the end (serving main-thread calls meanwhile when
// called on the main thread, so a body blocked in Synchronize cannot
// deadlock it). Nothing escapes the body: an exception that leaves Execute is
// kept as the thread's fatal exception and handed to the crash reporter.
#pragma once

#include "SyncObjsU.h"

#include <QString>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

class TThread {
public:
  virtual ~TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;

  // Starts the body once; later calls do nothing.
  void Start();
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }
  bool Started() const { return FStarted; }
  bool Finished() const { return FFinished; }
  // Waits until the body has ended; false on time-out or when called from
  // the thread itself.
  bool WaitFor(int aTimeoutMs = TEvent::INFINITE);
  std::exception_ptr FatalException() const { return FFatalException; }
  std::thread::id ThreadID() const { return FThread.get_id(); }

  // Terminates and waits before destroying, so the parts of a derived class
  // outlive the body that uses them.
  struct TDeleter {
    void operator()(TThread* t) const;
  };

protected:
  TThread() = default;
  virtual void Execute() = 0;
  // Runs on the thread after Execute, also after a fatal exception.
  virtual void DoTerminate() {}
  // Names the thread in crash reports.
  virtual QString ThreadName() const { return QStringLiteral("TThread"); }

private:
  void Run();

  std::thread FThread;
  std::mutex FJoinLock;
  std::atomic<bool> FStarted{false};
  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FFinished{false};
  TEvent FFinishedEvent{true, false};
  std::exception_ptr FFatalException;
};
