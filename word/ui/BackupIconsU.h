// The pictures of the backup dialogs, drawn here: the search box's clear
// button (a black cross, 16 pixels), the Revert column's arrow (24 pixels)
// and the warning sign beside the revert confirmation's red line.
#pragma once

#include <QPixmap>

namespace backupui {

// Sizes in design pixels; the pictures are drawn at the screen's scale.
QPixmap ClearSearchGlyph();
QPixmap RevertGlyph();
QPixmap WarningGlyph();

}  // namespace backupui
