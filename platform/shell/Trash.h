// The desktop's trash: deleted files that can be restored.
#pragma once

#include <QString>

namespace qn {

// Moves a file or folder to the trash; True when it left its place. Under
// QN_PLATFORM_ROOT the trash is the folder "Trash" there (tests never touch
// the user's real trash); otherwise the freedesktop.org trash of the user.
bool MoveToTrash(const QString& path);
// The folder that receives trashed items under QN_PLATFORM_ROOT (empty when
// the root is not set).
QString PlatformTrashFolder();

}  // namespace qn
