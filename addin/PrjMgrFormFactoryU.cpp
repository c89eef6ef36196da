/*
 * Keeps one program-wide maker of project manager forms, empty until set, which can be swapped for
 * another.
 */
#include "PrjMgrFormFactoryU.h"

#include <utility>

namespace {
TPrjMgrFormMaker& InstalledMaker() {
  static TPrjMgrFormMaker maker;
  return maker;
}
}  // namespace

TPrjMgrFormMaker SetPrjMgrFormMaker(TPrjMgrFormMaker aMaker) {
  return std::exchange(InstalledMaker(), std::move(aMaker));
}

TPrjMgrFormMaker PrjMgrFormMaker() { return InstalledMaker(); }
