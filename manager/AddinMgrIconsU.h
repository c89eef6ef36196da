// The manager's two button images, drawn in code: a green disc with a check
// mark (enable) and a red disc with a bar (disable).
#pragma once

#include <QIcon>

QIcon AddinEnableIcon();
QIcon AddinDisableIcon();
