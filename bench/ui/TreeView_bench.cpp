// The string tree against a plain QTreeView over a QStandardItemModel with
// the same texts (the floor), on 10,000 rows of three columns:
//   fill    the rows in virtual mode (the floor creates its items);
//   find    the row that holds an object (the floor compares item data);
//   paint   the viewport page by page while scrolling through every row,
//           drawn as markup as the outline draws it (the floor draws the
//           visible text plainly).
// The last benchmark prints the ratios (ours / floor).
#include "zuStringTree.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>

namespace {

// Each pair of benchmarks sets up its widget or model outside the clock, then hands the work to
// Timed, which stores the mean seconds under a key such as "fill.ours" or "fill.floor".
// BM_PrintRatios reads those keys back, so it has to run after the others. Both sides point their
// rows at the elements of Objects(), so a search on either side looks for the same address.
constexpr int kRows = 10000;

// The application is built on the first call and lives until exit, and every widget needs it
// first. QApplication keeps a reference to argc and uses argv, so both are static too. The
// platform variable must be set before the constructor reads it; a value already in the
// environment wins.
QApplication& App() {
  static int argc = 1;
  static char name[] = "TreeView_bench";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

std::map<std::string, double>& Seconds() {
  static std::map<std::string, double> s;
  return s;
}

// The mean is assigned, not added, so when the library calls a benchmark again with a larger
// iteration count, the last call's figure is the one that stays.
template <class F>
void Timed(benchmark::State& aState, const std::string& aKey, F&& aBody) {
  double total = 0;
  for (auto _ : aState) {
    const auto t0 = std::chrono::steady_clock::now();
    aBody();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  Seconds()[aKey] = total / double(aState.iterations());
}

// Without its tags, column 0 reads the same as Plain: row 7 shows "Chapter 7 draft" in both.
QString Markup(int row, int column) {
  return column == 0 ? QStringLiteral("<B>Chapter %1</B> <FONT COLOR=#808080>draft</FONT COLOR>").arg(row)
                     : QStringLiteral("c%1 r%2").arg(column).arg(row);
}
QString Plain(int row, int column) {
  return column == 0 ? QStringLiteral("Chapter %1 draft").arg(row) : QStringLiteral("c%1 r%2").arg(column).arg(row);
}

// Only the elements' addresses matter, not their values. The vector must never be resized, since
// nodes and items keep pointers into it.
std::vector<int>& Objects() {
  static std::vector<int> objects(kRows);
  return objects;
}

std::unique_ptr<TZuStringTree> MakeTree() {
  App();
  auto tree = std::make_unique<TZuStringTree>();
  tree->Header().BeginUpdate();
  for (int c = 0; c < 3; ++c) tree->Header().Add(QStringLiteral("Col%1").arg(c), c == 0 ? 260 : 100);
  tree->Header().EndUpdate();
  tree->SetHeaderOptions(hoVisible);
  tree->SetDefaultNodeHeight(22);
  tree->UseMarkupDrawing = true;
  tree->IncludeOptions(toShowHorzGridLines);
  tree->OnInitNode = [](TVirtualStringTree* t, PVirtualNode, PVirtualNode n, TVirtualNodeInitStates&) {
    t->SetNodeData(n, &Objects()[n->Index]);
  };
  tree->OnGetText = [](TVirtualStringTree*, PVirtualNode n, TColumnIndex c, TVSTTextType t, QString& s) {
    if (t == TVSTTextType::ttNormal) s = Markup(n->Index, c);
  };
  tree->resize(480, 600);
  tree->show();
  return tree;
}

// The view does not own the model, so callers declare the model first and it outlives the view.
std::unique_ptr<QTreeView> MakeView(QStandardItemModel& aModel) {
  App();
  auto view = std::make_unique<QTreeView>();
  view->setModel(&aModel);
  view->setRootIsDecorated(false);
  view->resize(480, 600);
  view->show();
  return view;
}

void FillModel(QStandardItemModel& aModel) {
  // Clearing drops the columns as well as the rows, so the column count is set again each time.
  aModel.clear();
  aModel.setColumnCount(3);
  for (int r = 0; r < kRows; ++r) {
    QList<QStandardItem*> items;
    for (int c = 0; c < 3; ++c) items << new QStandardItem(Plain(r, c));
    items[0]->setData(QVariant::fromValue(static_cast<void*>(&Objects()[r])), Qt::UserRole);
    aModel.appendRow(items);
  }
}

// Paints every page of the viewport from the top to the bottom.
void PaintAllPages(QAbstractItemView& aView) {
  QWidget* vp = aView.viewport();
  QImage image(vp->size(), QImage::Format_ARGB32_Premultiplied);
  QScrollBar* bar = aView.verticalScrollBar();
  // One screenful at a time, whether the view scrolls by pixels or by rows.
  const int page = std::max(1, bar->pageStep());
  // The value is clamped and the end is tested only after painting, so the last partial page is
  // drawn too. With a maximum of 250 and a page of 100, the bar stops at 0, 100, 200 and 250. A
  // page of at least 1 keeps the loop from standing still.
  for (int v = 0;; v += page) {
    bar->setValue(std::min(v, bar->maximum()));
    vp->render(&image);
    if (v >= bar->maximum()) break;
  }
}

void BM_FillOurs(benchmark::State& aState) {
  auto tree = MakeTree();
  Timed(aState, "fill.ours", [&] {
    // From the second iteration on, the time includes removing the previous rows, as it does in
    // FillModel.
    tree->BeginUpdate();
    tree->Clear();
    tree->SetRootNodeCount(kRows);
    tree->EndUpdate();
  });
}

void BM_FillFloor(benchmark::State& aState) {
  QStandardItemModel model;
  auto view = MakeView(model);
  Timed(aState, "fill.floor", [&] {
    FillModel(model);
    // Forces the layout inside the timed body; the view would otherwise put it off until later.
    view->doItemsLayout();
  });
}

void BM_FindOurs(benchmark::State& aState) {
  auto tree = MakeTree();
  tree->SetRootNodeCount(kRows);
  Timed(aState, "find.ours", [&] { benchmark::DoNotOptimize(tree->GetTreeNodeByData(&Objects()[kRows - 1])); });
}

void BM_FindFloor(benchmark::State& aState) {
  QStandardItemModel model;
  FillModel(model);
  // The last row is the worst case for this scan, which passes all 10,000 rows before it matches.
  void* wanted = &Objects()[kRows - 1];
  Timed(aState, "find.floor", [&] {
    QStandardItem* found = nullptr;
    for (int r = 0; r < model.rowCount() && !found; ++r)
      if (model.item(r)->data(Qt::UserRole).value<void*>() == wanted) found = model.item(r);
    benchmark::DoNotOptimize(found);
  });
}

void BM_PaintOurs(benchmark::State& aState) {
  auto tree = MakeTree();
  tree->SetRootNodeCount(kRows);
  Timed(aState, "paint.ours", [&] { PaintAllPages(*tree); });
}

void BM_PaintFloor(benchmark::State& aState) {
  QStandardItemModel model;
  FillModel(model);
  auto view = MakeView(model);
  view->header()->resizeSection(0, 260);
  Timed(aState, "paint.floor", [&] { PaintAllPages(*view); });
}

void BM_PrintRatios(benchmark::State& aState) {
  // The empty loop is needed because the library expects each benchmark to run through its state.
  for (auto _ : aState) {
  }
  for (const char* what : {"fill", "find", "paint"}) {
    // A key whose benchmark was filtered out reads as 0, and a floor of 0 prints a ratio of 0.00
    // instead of dividing by it.
    const double ours = Seconds()[std::string(what) + ".ours"];
    const double floor = Seconds()[std::string(what) + ".floor"];
    std::printf("%-6s ours %10.3f ms  floor %10.3f ms  ratio %.2f\n", what, ours * 1e3, floor * 1e3,
                floor > 0 ? ours / floor : 0.0);
  }
}

}  // namespace

BENCHMARK(BM_FillOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintOurs)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintFloor)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintRatios)->Iterations(1);
