/*
 * Asks the supplied Word test first, then runs the supplied registry routines and folds their
 * answers into one result.
 */
#include "AddinSwitchU.h"

#include "ZuMsWordUtils.h"

// The entries must follow the field order of TAddinRegistrySteps: three of them share a signature,
// so swapping those would still compile.
TAddinRegistrySteps WordAddinRegistrySteps() {
  return TAddinRegistrySteps{
      &TZuMsWordUtils::EnableAddin,
      &TZuMsWordUtils::AddAddinTo_ResiliencyDoNotDisableAddinList,
      &TZuMsWordUtils::RemoveWordDisabledItemsRegistryEntry,
      &TZuMsWordUtils::DisableAddin,
  };
}

TAddinSwitch::TAddinSwitch(QString aProgId, TAddinRegistrySteps aSteps, std::function<bool()> aIsWordRunning)
    : FProgId(std::move(aProgId)), FSteps(std::move(aSteps)), FIsWordRunning(std::move(aIsWordRunning)) {}

TAddinSwitchResult TAddinSwitch::Enable() const {
  if (IsWordRunning()) return TAddinSwitchResult::WordRunning;
  // With answers true then false, && skips RemoveDisabledItems and the result is Failed.
  const bool done = FSteps.EnableAddin(FProgId) && FSteps.AddToDoNotDisableList(FProgId) &&
                    FSteps.RemoveDisabledItems();
  return done ? TAddinSwitchResult::Done : TAddinSwitchResult::Failed;
}

TAddinSwitchResult TAddinSwitch::Disable() const {
  if (IsWordRunning()) return TAddinSwitchResult::WordRunning;
  return FSteps.DisableAddin(FProgId) ? TAddinSwitchResult::Done : TAddinSwitchResult::Failed;
}
