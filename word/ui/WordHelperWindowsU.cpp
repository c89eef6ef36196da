// Word's windows as the host program shows them: widgets marked with the
// window classes "OpusApp" (the frame), "_WwF" (a document frame) and "_WwG"
// (the editing area) in their "windowClass" property.
#include "WordHelperU.h"

#include "TobrinUtilsUi.h"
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
  aHandle = TZuHelperUi::FindChildWindow(aWordDocTopParentWndHandle, kDocFrameClass, nullptr, true);
  if (!aHandle) return false;
  // Under Word 2003 the first frame is not the one holding the document
  // view: the next one after it (among its following siblings and their
  // children) is, when there is one.
  if (IsWord2003(aWordApp))
    if (QWidget* next = TZuHelperUi::FindChildWindow(aHandle->parentWidget(), kDocFrameClass, aHandle, true))
      aHandle = next;
  return true;
}

QWidget* TMSWordHelper::GetWordEditorWindowHandle(QWidget* aWordDocTopParentWndHandle) {
  return TZuHelperUi::FindChildWindow(aWordDocTopParentWndHandle, kEditorClass, nullptr, true);
}
