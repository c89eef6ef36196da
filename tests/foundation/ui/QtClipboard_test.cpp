/*
 * Installs the Qt clipboard writer, sends a text through the retrying function and reads it back
 * from the application's clipboard, then checks the installed writer's type.
 */
#include "ZuSysUtilsSystem.h"
#include "shell/gui/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

TEST(QtClipboard, TheRetriedWriteReachesTheQtClipboard) {
  qn::InstallQtClipboard();  // done by the UI start-up; twice is harmless
  SetClipboardTextRetry("Quillnest clipboard");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Quillnest clipboard");
  EXPECT_NE(dynamic_cast<qn::TQtClipboardWriter*>(qn::ClipboardWriter().get()), nullptr);
}

}  // namespace
