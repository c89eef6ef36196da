// Switching the add-in on or off in Word's registry settings, as the manager
// window asks for it: nothing is written while Word runs, and each step of
// the switch runs only after the previous one succeeded. The registry
// routines and the Word-running test are given, so each can be replaced.
#pragma once

#include <QString>

#include <functional>

// The registry routines the switch runs; each answers whether it did its
// write. Errors the registry raises pass through the switch unchanged.
struct TAddinRegistrySteps {
  std::function<bool(const QString& aProgId)> EnableAddin;
  std::function<bool(const QString& aProgId)> AddToDoNotDisableList;
  std::function<bool()> RemoveDisabledItems;
  std::function<bool(const QString& aProgId)> DisableAddin;
};

// The routines of Word's add-in registry settings (TZuMsWordUtils).
TAddinRegistrySteps WordAddinRegistrySteps();

enum class TAddinSwitchResult {
  WordRunning,  // refused: nothing was written
  Done,
  Failed,       // a step answered False; what the steps before it wrote stays
};

class TAddinSwitch {
public:
  TAddinSwitch(QString aProgId, TAddinRegistrySteps aSteps, std::function<bool()> aIsWordRunning);

  const QString& ProgId() const { return FProgId; }
  bool IsWordRunning() const { return FIsWordRunning(); }
  // In order: the add-in's "LoadBehavior" set to load at start-up, the
  // add-in put on Word's never-disable list, Word's lists of the items it
  // disabled removed.
  TAddinSwitchResult Enable() const;
  // The add-in's "LoadBehavior" set to not loaded.
  TAddinSwitchResult Disable() const;

private:
  QString FProgId;
  TAddinRegistrySteps FSteps;
  std::function<bool()> FIsWordRunning;
};
