/*
 * Tests how the icon service maps paths and extensions to indexes in a shared system image list. A
 * path is reduced to a key, the key is looked up in the small or large cache, and the icon source
 * is asked only on a miss. The counting source records each question, so the tests can tell a
 * cached answer from a fresh one. The last test runs without that source, on real files.
 */
#include "ZuShellIconServiceU.h"

#include <QApplication>
#include <QStyle>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Hands out a new, distinct icon for every question and counts them.
class TCountingSource : public qn::IShellIconSource {
public:
  QIcon IconForPath(const QString& path) override {
    Paths << path;
    return next();
  }
  QIcon IconForFileName(const QString& name) override {
    Names << name;
    return next();
  }
  QStringList Paths, Names;

private:
  // Moves the hue by 37 degrees per call (0, 37, 74 and so on), so successive icons differ in
  // colour.
  QIcon next() {
    QPixmap pm(8, 8);
    pm.fill(QColor::fromHsv((FCount++ * 37) % 360, 255, 255));
    return QIcon(pm);
  }
  int FCount = 0;
};

class ShellIconService : public ::testing::Test {
protected:
  void SetUp() override {
    // The source is set before the service instance is freed, so the instance made by the next
    // GetInst starts with empty caches and asks only this source.
    qn::TShellSystemImageList::Instance().SetSource(FSource);
    TZuShellIconService::FreeInst();
  }
  void TearDown() override {
    TZuShellIconService::FreeInst();
    qn::TShellSystemImageList::Instance().SetSource(nullptr);
  }
  std::shared_ptr<TCountingSource> FSource = std::make_shared<TCountingSource>();
  TZuShellIconService& svc() { return TZuShellIconService::GetInst(); }
};

// The key runs from the last dot of the file name, so "archive.tar.gz" gives ".gz", and its case
// is kept. A dot in a folder name does not count: "/p.d/file" shares the key of names without an
// extension.
TEST_F(ShellIconService, KeysAreExtensionsWithTheirDot) {
  struct Case { QString path, key; };
  const Case cases[] = {
      {"/p/Report.docx", ".docx"}, {"/p/REPORT.DOCX", ".DOCX"}, {"/p/archive.tar.gz", ".gz"},
      {"/p/folder", "_Folderj98vk"}, {"/p/folder/", "_Folderj98vk"}, {"/p/Makefile", "_Folderj98vk"},
      {"/p.d/file", "_Folderj98vk"},
  };
  for (const Case& c : cases) EXPECT_EQ(TZuShellIconService::KeyOfPath(c.path), c.key) << c.path.toStdString();
}

TEST_F(ShellIconService, TheFirstFileOfAnExtensionDecidesItsIcon) {
  const int first = svc().GetShellSmallIconIndexFromPath("/a/setup.exe");
  // The second path has the same key, so it gets the stored index and the source never hears of
  // "/b/other.exe".
  EXPECT_EQ(svc().GetShellSmallIconIndexFromPath("/b/other.exe"), first);
  EXPECT_EQ(FSource->Paths, QStringList{"/a/setup.exe"});
  // Keys are exact: another case is another key.
  EXPECT_NE(svc().GetShellSmallIconIndexFromPath("/c/LOUD.EXE"), first);
  EXPECT_EQ(FSource->Paths.size(), 2);
}

TEST_F(ShellIconService, FoldersAndExtensionlessFilesShareAKey) {
  const int folder = svc().GetShellSmallIconIndexFromPath("/p/folder");
  // Only the folder is asked for. README and the empty extension both lead to the key it has
  // already filled, which is why Names stays empty.
  EXPECT_EQ(svc().GetShellSmallIconIndexFromPath("/p/README"), folder);
  EXPECT_EQ(svc().GetShellSmallIconIndexByExt(""), folder);
  EXPECT_EQ(FSource->Paths, QStringList{"/p/folder"});
  EXPECT_TRUE(FSource->Names.isEmpty());
}

TEST_F(ShellIconService, SmallAndLargeCachesAreSeparate) {
  const int small = svc().GetShellSmallIconIndexFromPath("/p/a.pdf");
  const int large = svc().GetShellLargeIconIndexFromPath("/p/b.pdf");
  // The large lookup asks again although ".pdf" is already in the small cache.
  EXPECT_EQ(FSource->Paths, (QStringList{"/p/a.pdf", "/p/b.pdf"}));
  EXPECT_EQ(svc().GetShellLargeIconIndexFromPath("/p/c.pdf"), large);
  EXPECT_EQ(svc().GetShellSmallIconIndexByExt(".pdf"), small);  // same small cache
  // An extension that is not cached yet is asked for as a made-up name, "file.odt". The second
  // call finds the entry, so one name is recorded for two calls.
  EXPECT_EQ(svc().GetShellSmallIconIndexByExt(".odt"), svc().GetShellSmallIconIndexByExt(".odt"));
  EXPECT_EQ(FSource->Names, QStringList{"file.odt"});
}

TEST_F(ShellIconService, ImageListsShareTheSystemList) {
  EXPECT_EQ(svc().ShellSmallIconList(), svc().ShellSmallIconList());
  EXPECT_EQ(GetSystemLargeImageList(), svc().ShellLargeIconList());
  const int i = svc().GetShellSmallIconIndexFromPath("/p/x.txt");
  EXPECT_EQ(svc().ShellSmallIconList()->Pixmap(i).size(), QSize(16, 16));
  EXPECT_EQ(svc().ShellLargeIconList()->Count(), svc().ShellSmallIconList()->Count());
  // An index past the end gives a null pixmap and not an error.
  EXPECT_TRUE(svc().ShellSmallIconList()->Pixmap(999).isNull());
}

TEST(ShellIcons, DesktopIconsForRealPaths) {
  TZuShellIconService::FreeInst();
  // With a null source the list still has to produce a usable icon for an existing file. A missing
  // file answers 0, not a negative index.
  qn::TShellSystemImageList::Instance().SetSource(nullptr);
  QTemporaryDir dir;
  const QString file = qntest::WriteFile(dir.filePath("a.txt"), "x");
  const int fileIndex = GetShellIconIndex(file, true);
  EXPECT_GE(fileIndex, 0);
  EXPECT_FALSE(GetSystemSmallImageList()->Icon(fileIndex).isNull());
  EXPECT_GE(GetShellIconIndex(dir.path(), false), 0);
  EXPECT_GE(GetShellIconIndexByName("letter.docx"), 0);
  EXPECT_EQ(GetShellIconIndex(dir.filePath("missing.txt"), true), 0);
  TZuShellIconService::FreeInst();
}

}  // namespace
