// Plain routines every form of the system uses: the message boxes (any
// thread, see ZuMsgBoxU.h), showing a form modally over another, where forms
// first appear, open-file dialogs with localized labels, the busy cursor and
// small control and action helpers. Everything but the message boxes is for
// the main thread only.
#pragma once

#include "ZuEventBusUtils.h"
#include "ZuMsgBoxU.h"

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QStringList>

class QAbstractButton;
class QAction;
class QDialog;
class QLabel;
class QMenu;
class QTabWidget;
class QWidget;

// Where a form appears when it is shown (the form's Position).
enum TFormPosition {
  poDesigned,         // where it was placed
  poDefault,          // where the window system puts it
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,     // centred on the primary screen
  poDesktopCenter,    // centred on the whole desktop
  poMainFormCenter,   // centred over the main form (else the screen)
  poOwnerFormCenter,  // centred over its popup parent (else the screen)
};

// A form without a position of its own has poDefault.
TFormPosition FormPosition(const QWidget* aForm);
void SetFormPosition(QWidget* aForm, TFormPosition aPosition);
// Moves the form where its position says (nothing for designed and default).
void ApplyFormPosition(QWidget* aForm);
// The application's main form: the first visible top-level main window.
QWidget* MainForm();
// The window aForm is shown over, when it was given one.
QWidget* PopupParent(const QWidget* aForm);
void SetPopupParent(QWidget* aForm, QWidget* aParentForm);

// Shows aForm modally and returns its result. With a parent form it becomes
// the popup parent; over a parent that is itself modal the form is placed
// 40 pixels right of and below the parent's top-left corner, otherwise a
// form not already centred somewhere becomes desktop-centred.
int ShowModalEx(QDialog* aForm, QWidget* aParentForm, bool aStayOnTop = false);
bool IsFormAlive(const QWidget* aForm);
bool MaximizeIfOffScreen(QWidget* aForm);
// Maximizes a form in the normal state that does not lie wholly inside aRect.
bool MaximizeIfOutside(QWidget* aForm, const QRect& aRect);
void PlaceAtOffset(QWidget* aForm, const QWidget* aRefForm, int aOffset);
// The class name of the widget behind a native window id; empty if none.
QString GetWndClassName(quintptr aHandle);
// A widget that stands for another program's window (Word's frame, document
// frame, editing area) carries that window's class in the dynamic property
// "windowClass"; searches by class name match it as well as Qt's class name.
inline constexpr const char* cWindowClassProperty = "windowClass";
// The "windowClass" property when set, else Qt's class name.
QString WindowClassOf(const QWidget* aWidget);
// Either name contains aClassSubStr.
bool WindowClassContains(const QWidget* aWidget, const QString& aClassSubStr);
// Hourglass (aBusy) or the normal cursor; true only when the cursor changed.
bool SetBusyCursor(bool aBusy, bool aEnabled = true);

// One file type of an open dialog.
struct TFileDialogType {
  QString Name;
  QString Mask;
  bool operator==(const TFileDialogType&) const = default;
};
// "Name|mask|Name|mask..." split into types, plus the localized "All Files"
// type with "*.*" when aAddAllFilesType.
QList<TFileDialogType> SplitFileDialogFilter(const QString& aFilter, bool aAddAllFilesType);
// On success aFiles holds the chosen paths; otherwise it is unchanged.
bool ShowOpenFilesDialog(QStringList& aFiles, QWidget* aOwnerForm, const QString& aDefaultFolder,
                         const QString& aFilter, bool aAllowNonExisting, bool aMultiSelect,
                         bool aPickFolders, bool aAddAllFilesType);
bool ShowOpenFileDialog(QString& aFileName, QWidget* aOwnerForm, const QString& aDefaultFolder,
                        const QString& aFilter, bool aAllowNonExisting, bool aPickFolders);

// Actions: a TZuAction is asked to update itself; a plain QAction has
// nothing to update. Executing runs an enabled action and reports whether it
// ran.
void UpdateAllActions(const QList<QAction*>& aActionList);
bool ExecuteActionByShortCut(const QList<QAction*>& aActionList, const QKeySequence& aShortCut,
                             bool aUpdateFirst, bool aEnabledOnly);

// Controls laid out side by side: a control's outer margins are its own
// (SetControlMargins); they count when the control sits in its parent's
// horizontal box layout.
QMargins ControlMargins(const QWidget* aControl);
void SetControlMargins(QWidget* aControl, const QMargins& aMargins);
int GetControlWidthWithMargins(const QWidget* aControl, bool aWithMargins);
int GetChildrenWidth(const QWidget* aPanel, bool aWithMargins);
QWidget* GetLeftmostChild(const QWidget* aPanel);
void CenterPanelChildren(QWidget* aPanel);
void SetBoundsFromRect(QWidget* aControl, const QRect& aRect);
bool IsMouseOverControl(const QWidget* aControl);
void PopupMenuUnderButton(QAbstractButton* aButton, QMenu* aMenu);
bool TrySetFocus(QWidget* aControl);
void LoadImageFromImageList(const QList<QIcon>& aImageList, QLabel* aImage, int aIndex);
void HideAllTabs(QTabWidget* aPageControl);

// Declared for subscribers; nothing posts it.
class TEventFontSizeScaleChanged : public TZuEventCopyable<TEventFontSizeScaleChanged> {
public:
  TEventFontSizeScaleChanged(QObject* aSender, float AScale) : FSender(aSender), FScale(AScale) {}
  QObject* Sender() const { return FSender; }
  float Scale() const { return FScale; }

private:
  QPointer<QObject> FSender;
  float FScale = 1;
};
