/*
 * Checks where the program finds its own module, the user's folders and the full form of a path.
 * Expected folders come from qn::PlatformFolder, so the tests hold on any machine. The module name
 * can be overridden for the whole process, and the test that does so clears it again.
 */
#include "ZuSysUtils.h"
#include "paths/PlatformPaths.h"
#include "shell/SpecialFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(SysUtilsFiles, RunningModule) {
  EXPECT_EQ(GetModuleFileNameText(), QCoreApplication::applicationFilePath());
  SetRunningModuleFileName("/opt/quillnest/libInkharbor64.so");
  EXPECT_EQ(GetModuleFileNameText(), "/opt/quillnest/libInkharbor64.so");
  // Only the file name of the module is kept; it is placed directly in the roaming folder.
  EXPECT_EQ(GetDefaultAppDataFileName(),
            qn::PlatformFolder(qn::TPlatformFolder::RoamingAppData) + "/libInkharbor64.so");
  // An empty name removes the override, and the application's own path is returned again.
  SetRunningModuleFileName(QString());
  EXPECT_EQ(GetModuleFileNameText(), QCoreApplication::applicationFilePath());
}

TEST(SysUtilsFiles, FoldersByCsidl) {
  struct Case { int csidl; qn::TPlatformFolder folder; };
  // Both desktop ids lead to the same folder. The last row adds a flag bit to a folder id, which
  // must not disturb the lookup.
  const Case cases[] = {
      {qn::CSIDL_APPDATA, qn::TPlatformFolder::RoamingAppData},
      {qn::CSIDL_LOCAL_APPDATA, qn::TPlatformFolder::LocalAppData},
      {qn::CSIDL_COMMON_APPDATA, qn::TPlatformFolder::CommonAppData},
      {qn::CSIDL_DESKTOP, qn::TPlatformFolder::Desktop},
      {qn::CSIDL_DESKTOPDIRECTORY, qn::TPlatformFolder::Desktop},
      {qn::CSIDL_PERSONAL, qn::TPlatformFolder::Documents},
      {qn::CSIDL_APPDATA | 0x8000, qn::TPlatformFolder::RoamingAppData},  // CSIDL_FLAG_CREATE
  };
  for (const Case& c : cases) EXPECT_EQ(GetFolderPathByCsidl(c.csidl), qn::PlatformFolder(c.folder)) << c.csidl;
  // An unknown id gives an empty string, not an exception.
  EXPECT_EQ(GetFolderPathByCsidl(0x0026), "");  // program files: not known here
  EXPECT_EQ(GetAppDataFolderPath(), GetFolderPathByCsidl(qn::CSIDL_APPDATA));
  EXPECT_EQ(GetDesktopFolderPath(), qn::PlatformFolder(qn::TPlatformFolder::Desktop));
  EXPECT_TRUE(GetDesktopFolderPath().startsWith(qn::PlatformRoot() + "/"));
}

TEST(SysUtilsFiles, LongPathNamesAreNeverPlaceholders) {
  QTemporaryDir dir;
  QDir(dir.path()).mkdir("real");
  QFile::link(dir.filePath("real"), dir.filePath("link"));
  // The expected path is canonical too, since the temporary folder may itself lie behind a link.
  const QString canonical = QFileInfo(dir.filePath("real")).canonicalFilePath();
  EXPECT_EQ(GetLongPathNameText(dir.filePath("link")), canonical);
  // A missing file has no canonical path, so the text is only tidied: "real/.." cancels out and
  // "missing/x.txt" remains.
  EXPECT_EQ(GetLongPathNameText(dir.filePath("real/../missing/x.txt")), dir.filePath("missing/x.txt"));
  EXPECT_EQ(GetLongPathNameText(""), "");
}

}  // namespace
