// The document tree at scale: appending to a large folder, numbering its
// children and counting them must stay linear in the folder's size.
#include "QnDocU.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct TreeDeleter {
  void operator()(TQnDoc* root) const {
    root->FreeChildren();
    delete root;
  }
};
using Tree = std::unique_ptr<TQnDoc, TreeDeleter>;

TQnDoc* Append(TQnDoc* parent) {
  auto* d = new TQnDoc(parent->RootDoc());
  parent->AddChild(d, parent->GetLastChild());
  return d;
}

Tree FolderWith(int n, TQnDoc** folder) {
  Tree root(new TQnDoc());
  *folder = Append(root.get());
  (*folder)->SetDocType(TQnDocType::dtFolder);
  for (int i = 0; i < n; ++i) Append(*folder);
  return root;
}

// Appending n children one by one (the way a project is loaded).
void BM_AppendChildren(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    TQnDoc* folder = nullptr;
    Tree root = FolderWith(n, &folder);
    benchmark::DoNotOptimize(folder->GetLastChild());
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_AppendChildren)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);

// Appending, then asking every child for its position and the folder for its
// count (the way the structure is saved).
void BM_AppendThenNumberEveryChild(benchmark::State& state) {
  const int n = int(state.range(0));
  TQnDoc* folder = nullptr;
  Tree root = FolderWith(n, &folder);
  for (auto _ : state) {
    Append(folder)->ExtractFromTree();  // a change before every pass
    qint64 sum = 0;
    for (TQnDoc* c = folder->FirstChild(); c; c = c->NextSibling()) sum += c->Idx() + c->VisibleIdx();
    benchmark::DoNotOptimize(sum + folder->GetChildCount(false) + folder->GetVisibleChildCount(false));
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_AppendThenNumberEveryChild)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);

// Inserting at the front of a large folder, then asking the last child's
// position: one renumbering per change, never one walk per child.
void BM_InsertFirstThenLastIdx(benchmark::State& state) {
  const int n = int(state.range(0));
  TQnDoc* folder = nullptr;
  Tree root = FolderWith(n, &folder);
  for (auto _ : state) {
    auto* d = new TQnDoc(root.get());
    folder->AddChild(d, nullptr);
    benchmark::DoNotOptimize(folder->GetLastChild()->Idx());
    d->ExtractFromTree();
    delete d;
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_InsertFirstThenLastIdx)->RangeMultiplier(10)->Range(100, 100000)->Complexity(benchmark::oN);

}  // namespace
