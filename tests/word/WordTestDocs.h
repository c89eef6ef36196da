// Documents the Word service tests start from.
#pragma once

#include "DocFixture.h"
#include "WordApi.h"

namespace wordtest {

// "one", "two", "three" in three sections, each ending in its own mark.
inline word::DocumentPtr ThreeSectionDoc(const word::ApplicationPtr& app) {
  word::DocumentPtr d = app->Documents()->Add();
  d->Content()->SetText(QStringLiteral("one\rtwo\rthree"));
  d->Range(7, 8)->InsertBreak(word::wd::wdSectionBreakNextPage);
  d->Range(3, 4)->InsertBreak(word::wd::wdSectionBreakNextPage);
  return d;
}

}  // namespace wordtest
