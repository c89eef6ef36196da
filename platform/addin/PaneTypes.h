// The vocabulary of task panes: where a kind docks, the states of its
// region, its flags, and one kind's declaration.
#pragma once

#include <QString>
#include <QVector>

namespace addin {

// Index into the stored "Left_State" .. "Bottom_State" values.
enum class PanePosition { Left = 0, Right = 1, Top = 2, Bottom = 3 };
// The stored DWORD values.
enum class RegionState { Normal = 0, Minimized = 1, Hidden = 2 };

enum PaneFlag {
  AlwaysShowHeader = 1,
  AllowHiddenState = 2,
  AllowMinimizedState = 4,
  RestoreFromMinimizedState = 8,
  UseOfficeThemeForBackground = 16,
  MinimizedByDefault = 32,
  Splitter = 64,
  RegionBorder = 128,
};

struct PaneKindDecl {
  QString paneClassName;
  PanePosition position = PanePosition::Left;
  QVector<PanePosition> allowed;
  int flags = 0;
  int fixedHeight = 0;  // top and bottom kinds; 0: the pane's own
};

// "Left", "Right", "Top", "Bottom".
QString PositionName(PanePosition position);

}  // namespace addin
