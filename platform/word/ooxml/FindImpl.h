// Selection.Find: a literal search over the main story's text, starting at
// the selection's end (forward) or before its start (backward). A hit
// becomes the selection. Word's special codes ("^p", "^t") and wildcards
// are not interpreted; replacing is not supported.
#pragma once

#include "WordApi.h"

namespace word::ooxml {

class WindowImpl;

class FindImpl : public word::Find {
public:
  explicit FindImpl(std::shared_ptr<WindowImpl> window) : FWindow(std::move(window)) {}
  bool Execute(const FindArgs& args) override;
  bool Found() override;

private:
  std::shared_ptr<WindowImpl> FWindow;
};

// The position of the next hit of what in text searching from `from`
// (forward) or ending at or before `from` (backward), or -1. Exposed for
// tests and benchmarks.
int FindIn(const QString& text, const QString& what, int from, bool forward, bool matchCase, bool wholeWord,
           bool wrap);

}  // namespace word::ooxml
