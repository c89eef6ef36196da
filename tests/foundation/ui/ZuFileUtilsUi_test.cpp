/*
 * Checks how a path is shortened to a given pixel width: leading folders go first, then the root
 * slash, and the bare file name is the floor even when it does not fit.
 */
#include "ZuFileUtilsUi.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

TEST(MinimizeFileName, DropsLeadingFoldersUntilItFits) {
  const QFontMetrics fm(QApplication::font());
  const QString path = "/home/writer/Projects/Novel/chapter one.docx";
  const QString steps[] = {
      "/home/writer/Projects/Novel/chapter one.docx",
      "/.../writer/Projects/Novel/chapter one.docx",
      "/.../Projects/Novel/chapter one.docx",
      "/.../Novel/chapter one.docx",
      "/.../chapter one.docx",
      ".../chapter one.docx",
      "chapter one.docx",
  };
  // The limit is the exact advance of the expected text, so a form just as wide as the limit has
  // to count as fitting.
  for (const QString& expected : steps)
    EXPECT_EQ(MinimizeFileName(path, fm, fm.horizontalAdvance(expected)), expected);
  EXPECT_EQ(MinimizeFileName(path, fm, 1), "chapter one.docx");  // the name is never cut
  EXPECT_EQ(MinimizeFileName("relative/dir/a.txt", fm, fm.horizontalAdvance(".../a.txt")), ".../a.txt");
}

}  // namespace
