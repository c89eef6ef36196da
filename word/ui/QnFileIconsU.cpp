/*
 * Maps a file's extension to an index in the system's small image list; icon and size come from
 * that list.
 */
#include "QnFileIconsU.h"

#include "SysUtilsU.h"
#include "TobrinUtilsUi.h"

#include "shell/gui/ShellIcons.h"

QIcon QnFileKindIcon(const QString& aFile) {
  const int systemIndex = TZuHelperUi::GetSystemImageIdxByExt(ExtractFileExt(aFile));
  return systemIndex < 0 ? QIcon() : TZuHelperUi::SysSmallImageList()->Icon(systemIndex);
}

int QnFileKindIconSize() { return TZuHelperUi::SysSmallImageList()->Size(); }
