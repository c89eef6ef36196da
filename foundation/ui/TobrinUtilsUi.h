// The helper's operations on windows, controls, text extents, the screen,
// the mouse, the shell's icons and file dialogs. They need Qt Widgets, so
// they live in foundation_ui apart from the core helper (TobrinUtils.h):
// core code cannot even name them. Main thread only.
#pragma once

#include "TobrinUtils.h"

class QFont;
class QWidget;
namespace qn {
class TShellImageList;
}

class TZuHelperUi : public TZuHelper {
public:
  // A save dialog; the chosen name with the extension of the chosen filter
  // (when it differs and is not empty); empty when cancelled.
  static QString GetSaveAsFileName(const QString& aFilter, const QString& aDefaultFile, int aDlgOptions,
                                   bool AllowAllFiles);
  // An open dialog starting at aFileName; True and the chosen name on OK.
  static bool GetOpenDialogFileName(QString& aFileName, const QString& aFilter, bool AllowCreateFile,
                                    bool AllowAllFiles);
  static void LockWindowUpdate(QWidget* aCtrl, bool aLock);
  static bool IsParentOfControl(const QWidget* aChild, const QWidget* aParent);
  static bool IsParentWindowOf(quintptr aParendWnd, quintptr aChildWnd);
  static QWidget* FindFormByParent(const QWidget* aParent);
  static QWidget* FindChildWindow(QWidget* aHWNDParent, const QString& aWindowClass, QWidget* aStartAfter,
                                  bool aRecursive);
  static QString GetWindowClassName(quintptr aHandle);
  static QString GetFocusedWindowClassName();
  static void HideWinTitleBar(QWidget* aForm, bool bHide);
  static void CenterControl(QWidget* aCtrl, bool aVert, bool aHorz);
  static int GetTextWidth(const QString& aText, const QFont& aCanvasFont);
  static int GetTextHeightInPixel(const QString& aText, const QFont& aCanvasFont, int aWidth);
  // dpi values of 0 mean the screen's.
  static double GetTextHeightInInch(const QString& aText, const QFont& aCanvasFont, int dpiY, int dpiX,
                                    double aWidthInInch);
  static int GetScrollBarSize(bool IsVert);
  static int GetSysWindowBorderWidth();
  static QPoint GetMousePos();
  // Shift 4 and Ctrl 8, as the key flags of a mouse message.
  static int GetMouseMsgKeyBoardState();
  static bool IsPrimaryMouseButtonSwitched();
  static Qt::MouseButton GetPrimaryMouseBtn();
  // The screen's horizontal pixels per inch, read once and kept.
  static int PixPerInchX();
  // The small system icon index of the extension (lower-cased), asked once
  // per extension; of an existing path.
  static int GetSystemImageIdxByExt(const QString& aFileExt);
  static int GetSystemImageIdxW(const QString& aFileName);
  // The shell's small system image list the indexes above point into.
  static qn::TShellImageList* SysSmallImageList();
};
