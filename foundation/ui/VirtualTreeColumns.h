// The header columns of a tree, and the image lists trees draw from.
#pragma once

#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

// A column index; -1 (NoColumn) when the tree has no columns.
using TColumnIndex = int;
constexpr TColumnIndex NoColumn = -1;

// Icons of one size; an index picks one.
class TVTImageList {
public:
  TVTImageList() = default;
  explicit TVTImageList(QSize aSize, QList<QIcon> aImages = {}) : Size(aSize), Images(std::move(aImages)) {}
  QSize Size{16, 16};
  QList<QIcon> Images;
  int Count() const { return int(Images.size()); }
  bool IsValidIndex(int aIndex) const { return aIndex >= 0 && aIndex < Count(); }
};

enum TVTColumnOption : unsigned {
  coVisible = 1,
  coFixed = 2,  // keeps its width: the user cannot resize it
  coResizable = 4,
  coAllowClick = 8,
};

struct TVirtualTreeColumn {
  QString Text;
  QString Hint;
  int ImageIndex = -1;
  int Width = 50;
  int MinWidth = 10;
  int Position = 0;  // display position, left to right
  unsigned Options = coVisible | coResizable | coAllowClick;
  int Tag = 0;
  bool Visible() const { return Options & coVisible; }
};

// The columns of a tree. Changes are told to the tree through Changed
// (once per outermost BeginUpdate/EndUpdate pair).
class TVirtualTreeColumns {
public:
  std::function<void()> Changed;

  int Count() const { return int(FColumns.size()); }
  bool IsValidColumn(TColumnIndex aColumn) const { return aColumn >= 0 && aColumn < Count(); }
  TVirtualTreeColumn& operator[](TColumnIndex aColumn) { return FColumns.at(aColumn); }
  const TVirtualTreeColumn& operator[](TColumnIndex aColumn) const { return FColumns.at(aColumn); }
  // A new visible column at the right end.
  TVirtualTreeColumn& Add(const QString& aText, int aWidth = 50);
  void Clear();
  // Brackets several changes so the tree applies them once; Update applies
  // at once (or at the outermost EndUpdate).
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  void Update();
  // The column that takes the width left over by the others; NoColumn for none.
  TColumnIndex AutoSizeIndex = NoColumn;
  // Header images (image indexes of the columns).
  TVTImageList* Images = nullptr;
  // Columns in display order (visible ones only when asked).
  std::vector<TColumnIndex> InDisplayOrder(bool aVisibleOnly) const;

private:
  std::vector<TVirtualTreeColumn> FColumns;
  int FUpdateCount = 0;
  bool FPending = false;
};
