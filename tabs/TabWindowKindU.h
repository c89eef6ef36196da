// What stands for a kind of tab window: its class name, the two questions
// the tab strip asks of a kind before it has a window of it (does the kind
// show this document; does it show a form of its own over Word's document
// area), and the making of a window. A C++ class cannot be handed around as
// a value, so each window class has one descriptor; the registry of tab
// kinds and every window (Kind()) point at it, and descriptors compare by
// address.
#pragma once

#include "QnProjectObserverU.h"

#include <QString>

#include <functional>
#include <memory>

class IProjectMainWindow;
class QWidget;
class TQnDoc;
class TQnProject;
class TfrmTabWindowBase;

struct TTabWindowKind {
  QString ClassName;
  // Whether a window of the kind shows aDoc, selected by aDocSelector.
  std::function<bool(TQnProject* aPrj, TQnDoc* aDoc, TQnSelectorType aDocSelector)> SupportsDoc;
  // Whether the kind shows a form of its own over Word's document area (the
  // strip then covers Word's window while such a tab is active).
  std::function<bool()> TabAllowVisible;
  // The first phase of making a window: the constructor alone. The second
  // is TfrmTabWindowBase::Init, run by TfrmTabWindowBase::Create.
  std::function<TfrmTabWindowBase*(QWidget* aOwner, std::shared_ptr<IProjectMainWindow> AMainWin)> Construct;
};

// A tab kind as the strip and the registry hand it around; nil for none.
using TfrmTabWindowBaseClass = const TTabWindowKind*;

// The descriptor of the window class T, which has the static ClassName(),
// SupportsDoc(aPrj, aDoc, aDocSelector) and TabAllowVisible() (a class that
// does not declare them answers with its base class's) and the constructor
// (aOwner, AMainWin). Made on first use; lives as long as the code that
// holds the class.
template <typename T>
TfrmTabWindowBaseClass TabWindowKindOf() {
  static const TTabWindowKind kind{
      T::ClassName(),
      [](TQnProject* aPrj, TQnDoc* aDoc, TQnSelectorType aDocSelector) {
        return T::SupportsDoc(aPrj, aDoc, aDocSelector);
      },
      [] { return T::TabAllowVisible(); },
      [](QWidget* aOwner, std::shared_ptr<IProjectMainWindow> AMainWin) -> TfrmTabWindowBase* {
        return new T(aOwner, std::move(AMainWin));
      }};
  return &kind;
}
