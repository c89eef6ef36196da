// A list of steps a library's shutdown runs, the latest added first, each
// once. Steps may be added from any thread.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

class TZuShutdownSteps {
public:
  void Add(std::function<void()> aStep) {
    std::lock_guard<std::mutex> g(FLock);
    FSteps.push_back(std::move(aStep));
  }
  // Runs and drops the steps added so far; a step may add further ones,
  // which wait for the next run.
  void Run() {
    std::vector<std::function<void()>> steps;
    {
      std::lock_guard<std::mutex> g(FLock);
      steps.swap(FSteps);
    }
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) (*it)();
  }

private:
  std::mutex FLock;
  std::vector<std::function<void()>> FSteps;
};
