/*
 * Column changes funnel through Update, which calls Changed at once or, inside BeginUpdate and
 * EndUpdate, notes that a call is due for the outermost EndUpdate.
 */
#include "VirtualTreeColumns.h"

#include <algorithm>

TVirtualTreeColumn& TVirtualTreeColumns::Add(const QString& aText, int aWidth) {
  TVirtualTreeColumn c;
  c.Text = aText;
  c.Width = aWidth;
  c.Position = Count();
  FColumns.push_back(c);
  Update();
  // The reference holds only until the next Add or Clear, as the vector may reallocate.
  return FColumns.back();
}

void TVirtualTreeColumns::Clear() {
  FColumns.clear();
  AutoSizeIndex = NoColumn;
  Update();
}

void TVirtualTreeColumns::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0 && FPending) Update();
}

void TVirtualTreeColumns::Update() {
  if (FUpdateCount > 0) {
    FPending = true;
    return;
  }
  FPending = false;
  if (Changed) Changed();
}

std::vector<TColumnIndex> TVirtualTreeColumns::InDisplayOrder(bool aVisibleOnly) const {
  std::vector<TColumnIndex> order;
  for (int i = 0; i < Count(); ++i)
    if (!aVisibleOnly || FColumns[i].Visible()) order.push_back(i);
  // Stable, so columns with equal Position keep their index order.
  std::stable_sort(order.begin(), order.end(),
                   [this](int a, int b) { return FColumns[a].Position < FColumns[b].Position; });
  return order;
}
