// Documents the Word service tests start from.
#pragma once

#include "DocFixture.h"
#include "OfficeTools.h"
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

// LibreOffice reads the same text from the converted file as from its
// source, and it holds aPart.
inline void ExpectSameTextForLibreOffice(const QString& aSrc, const QString& aTarget, const QString& aPart) {
  QString error;
  const QStringList texts = libreoffice::Texts({aSrc, aTarget}, &error);
  ASSERT_EQ(texts.size(), 2) << error.toStdString();
  EXPECT_EQ(texts[1], texts[0]);
  EXPECT_TRUE(texts[1].contains(aPart)) << texts[1].toStdString();
}

}  // namespace wordtest
