// The process-wide cache of the shell's icon indexes by file extension: the
// outline tree and the file explorer ask for an icon on every row they
// paint, and the desktop is asked once per extension for the life of the
// process. Main thread only.
#pragma once

#include "shell/gui/ShellIcons.h"

#include <QString>

class TVTImageList;

#include <functional>
#include <map>
#include <memory>

class TZuShellIconService {
public:
  // The single instance, created on first use.
  static TZuShellIconService& GetInst();
  // Frees the instance (at UI shutdown); the next GetInst starts afresh.
  static void FreeInst();

  // The key of a path: its extension with the dot (".docx"); a path without
  // one (a folder, an extension-less file) has the key "_Folderj98vk".
  static QString KeyOfPath(const QString& APath);

  // The system image lists, 16 and 32 pixels, created on first request.
  qn::TShellImageList* ShellSmallIconList();
  qn::TShellImageList* ShellLargeIconList();
  // The small list as trees draw it, brought up to the system list's icons
  // on every call (the system list only grows while its source stays).
  TVTImageList* ShellSmallTreeImages();

  // The cached index of the path's key; on a miss the desktop's icon of the
  // path (which must exist), stored under the key.
  int GetShellSmallIconIndexFromPath(const QString& APath);
  int GetShellLargeIconIndexFromPath(const QString& APath);
  // The cached small index of the extension (empty: "_Folderj98vk"); on a
  // miss the icon of a normal file with that extension, decided without
  // touching the disk.
  int GetShellSmallIconIndexByExt(const QString& aFileExt);

private:
  TZuShellIconService() = default;
  int lookup(std::map<QString, int>& cache, const QString& key, const std::function<int()>& ask);

  std::map<QString, int> FSmallCache;  // exact, case-sensitive keys
  std::map<QString, int> FLargeCache;
  std::unique_ptr<qn::TShellImageList> FSmallList;
  std::unique_ptr<qn::TShellImageList> FLargeList;
  std::unique_ptr<TVTImageList> FSmallTreeImages;
};

// The shell's routines over icons.
// The system icon index of an existing path; 0 when the desktop has none.
int GetShellIconIndex(const QString& APath, bool aSmall);
// The index for a normal file of that name, without touching the disk; -1
// when there is none.
int GetShellIconIndexByName(const QString& aName);
qn::TShellImageList* GetSystemSmallImageList();
qn::TShellImageList* GetSystemLargeImageList();
