// Word's windows as the host program shows them: widgets marked with the
// window classes "OpusApp" (the frame), "_WwF" (a document frame) and "_WwG"
// (the editing area) in their "windowClass" property.
#include "WordHelperU.h"

#include "TobrinUtils.h"
#include "ZuUiUtils.h"

#include <QApplication>
#include <QWidget>

namespace {
const QString kDocFrameClass = QStringLiteral("_WwF");
const QString kEditorClass = QStringLiteral("_WwG");
}  // namespace

bool TMSWordHelper::IsWordWindowForeground() {
  return WindowClassOf(QApplication::activeWindow()) == WordMainWindowClassName();
}

bool TMSWordHelper::GetWordEditorParentWindowHandle(QWidget* aWordDocTopParentWndHandle,
                                                    const word::ApplicationPtr& aWordApp, QWidget*& aHandle) {
  aHandle = TZuHelper::FindChildWindow(aWordDocTopParentWndHandle, kDocFrameClass, nullptr, true);
  if (!aHandle) return false;
  // Word 2003 keeps an outer document frame around the one that holds the
  // document view: the next frame after it is the one wanted.
  if (IsWord2003(aWordApp))
    if (QWidget* next = TZuHelper::FindChildWindow(aHandle->parentWidget(), kDocFrameClass, aHandle, true))
      aHandle = next;
  return true;
}

QWidget* TMSWordHelper::GetWordEditorWindowHandle(QWidget* aWordDocTopParentWndHandle) {
  return TZuHelper::FindChildWindow(aWordDocTopParentWndHandle, kEditorClass, nullptr, true);
}
