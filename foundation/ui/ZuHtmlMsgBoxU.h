// A message box whose message is HTML: an icon by message type, the message
// in an HTML panel, OK and Cancel. Ctrl+C (no other modifier) or the popup
// menu copies the message's HTML source, markup included.
#pragma once

#include "BaseForm.h"
#include "ZuNotificationTypeU.h"

#include <QIcon>
#include <QList>

#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QTextBrowser;
class QUrl;

// Gets the "href" of a clicked link.
using TUrlClickHandler = std::function<void(const QString& aUrl)>;

class TfrmZuHtmlMsgBox : public TfrmBase {
  Q_OBJECT
public:
  explicit TfrmZuHtmlMsgBox(QWidget* aOwner = nullptr);

  int ShowHtmlMessage(QWidget* aParentForm, const QString& AHtmlMessage, TNotificationType aMsgType,
                      const QString& aTitle, const QString& aCssCode, bool aCssCodeAppend, bool aShowBallonHint,
                      TUrlClickHandler AUrlClickHandler, bool aForceStayOnTop);
  // Everything ShowHtmlMessage does before the window opens (tests and
  // ShowHtmlMessage use it).
  void Prepare(const QString& AHtmlMessage, TNotificationType aMsgType, const QString& aTitle,
               const QString& aCssCode, bool aCssCodeAppend, TUrlClickHandler AUrlClickHandler);

  // The source as given (control characters but tabs removed): what the
  // copy puts on the clipboard. Qt would rewrite markup it gave back.
  QString HtmlMessage() const { return FHtmlMessage; }
  void SetHtmlMessage(const QString& aHtml);
  QString StyleSheetText() const { return FCss; }
  int ShownIconIndex() const { return FIconIndex; }

  QWidget* pnlBottom = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
  QWidget* pnlIcons = nullptr;
  QLabel* imgShowIcon = nullptr;
  QTextBrowser* pnlMsg = nullptr;
  QList<QIcon> IconList;
  QMenu* pmMsg = nullptr;
  QAction* pmiCopyMessage = nullptr;

protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;

private:
  // Ctrl+C without other modifiers copies; true when the key was used so.
  bool handleCopyKey(QKeyEvent* aEvent);
  void copyMessage();
  void linkClicked(const QUrl& aUrl);
  void applyHtml();

  QString FHtmlMessage;
  QString FCss;
  int FIconIndex = -1;
  TUrlClickHandler FUrlClickHandler;
};

// Creates the box (owned by aOwner for the call), sets its height when
// aHeight > 0, shows it modally and frees it; the modal result.
int ShowHtmlMsgBox(QWidget* aOwner, const QString& aHtmlMessage, TNotificationType aMsgType = ntInfo,
                   const QString& aTitle = {}, const QString& aCssCode = {}, bool aCssCodeAppend = true,
                   bool aShowBallonHint = false, TUrlClickHandler aUrlClickHandler = {}, int aHeight = 0,
                   bool aForceStayOnTop = false);
