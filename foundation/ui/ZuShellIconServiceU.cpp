/*
 * Finds the icon index for a path or an extension and supplies the image lists those indexes refer
 * to. Lookups go through one of two maps, and only a missing key leads to a question to the system
 * image list. Lists and maps belong to one lazily created instance and live until it is freed.
 */
#include "ZuShellIconServiceU.h"

#include "SysUtilsU.h"
#include "VirtualTreeColumns.h"

#include <algorithm>
#include <functional>

namespace {
std::unique_ptr<TZuShellIconService> gInstance;
// Extensions carry their dot, so this key does not coincide with one.
const QString kNoExtensionKey = QStringLiteral("_Folderj98vk");
}  // namespace

TZuShellIconService& TZuShellIconService::GetInst() {
  if (!gInstance) gInstance.reset(new TZuShellIconService());
  return *gInstance;
}

// List pointers handed out earlier die with the instance, so callers must not keep them past this
// call.
void TZuShellIconService::FreeInst() { gInstance.reset(); }

QString TZuShellIconService::KeyOfPath(const QString& APath) {
  // The trailing delimiter goes first, since nothing follows it to take an extension from:
  // "/x/notes.d/" is read as "/x/notes.d" and gets the key ".d".
  const QString ext = ExtractFileExt(ExcludeTrailingPathDelimiter(APath));
  return ext.isEmpty() ? kNoExtensionKey : ext;
}

qn::TShellImageList* TZuShellIconService::ShellSmallIconList() {
  if (!FSmallList) FSmallList = std::make_unique<qn::TShellImageList>(16);
  return FSmallList.get();
}

qn::TShellImageList* TZuShellIconService::ShellLargeIconList() {
  if (!FLargeList) FLargeList = std::make_unique<qn::TShellImageList>(32);
  return FLargeList.get();
}

TVTImageList* TZuShellIconService::ShellSmallTreeImages() {
  qn::TShellImageList* list = ShellSmallIconList();
  if (!FSmallTreeImages) FSmallTreeImages = std::make_unique<TVTImageList>(QSize(list->Size(), list->Size()));
  QList<QIcon>& icons = FSmallTreeImages->Images;
  const int count = list->Count();
  // A system list started afresh (a new icon source) no longer ends with
  // the icons copied so far.
  const int kept = std::min(int(icons.size()), count);
  // With 5 icons copied and 8 in the list, kept is 5; if icon 4 is still the same, only 5 to 7 are
  // appended. With only 3 in the list, kept is 3, so the copy is cleared and refilled.
  if (kept < icons.size() || (kept > 0 && icons[kept - 1].cacheKey() != list->Icon(kept - 1).cacheKey()))
    icons.clear();
  for (int i = int(icons.size()); i < count; ++i) icons << list->Icon(i);
  return FSmallTreeImages.get();
}

int TZuShellIconService::lookup(std::map<QString, int>& cache, const QString& key,
                                const std::function<int()>& ask) {
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // Whatever comes back is stored, including the 0 or -1 of a failed search, so that key is not
  // asked again.
  const int index = ask();
  cache.emplace(key, index);
  return index;
}

int TZuShellIconService::GetShellSmallIconIndexFromPath(const QString& APath) {
  return lookup(FSmallCache, KeyOfPath(APath), [&] { return GetShellIconIndex(APath, true); });
}

int TZuShellIconService::GetShellLargeIconIndexFromPath(const QString& APath) {
  return lookup(FLargeCache, KeyOfPath(APath), [&] { return GetShellIconIndex(APath, false); });
}

int TZuShellIconService::GetShellSmallIconIndexByExt(const QString& aFileExt) {
  const QString key = aFileExt.isEmpty() ? kNoExtensionKey : aFileExt;
  // ".docx" asks for "file.docx". The map is shared with the small path lookup, so whichever asks
  // first fills the key for both.
  return lookup(FSmallCache, key, [&] { return GetShellIconIndexByName(QStringLiteral("file") + aFileExt); });
}

int GetShellIconIndex(const QString& APath, bool /*aSmall*/) {
  // One list serves both sizes, so an index means the same icon in both.
  const int index = qn::TShellSystemImageList::Instance().IndexForPath(APath);
  // Callers get a usable list position even on failure, unlike GetShellIconIndexByName, which
  // passes -1 on.
  return index < 0 ? 0 : index;
}

int GetShellIconIndexByName(const QString& aName) {
  return qn::TShellSystemImageList::Instance().IndexForFileName(aName);
}

qn::TShellImageList* GetSystemSmallImageList() { return TZuShellIconService::GetInst().ShellSmallIconList(); }
qn::TShellImageList* GetSystemLargeImageList() { return TZuShellIconService::GetInst().ShellLargeIconList(); }
