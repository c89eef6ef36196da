// The add-in manager's window: it shows whether Word is running and switches
// the Quillnest add-in on or off for the current user in Word's registry
// settings, refusing while Word runs (Word reads them only when it starts).
#pragma once

#include "AddinSwitchU.h"
#include "BaseForm.h"

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class TzuChromePanel;

class TfrmMain : public TfrmBase {
  Q_OBJECT
public:
  // The add-in's ProgID, the key Word knows it by.
  static const QString AddinProgId;

  // Switches through Word's registry settings and the process list.
  explicit TfrmMain(QWidget* parent = nullptr);
  // Switches through aSwitch (tests give their own routines).
  explicit TfrmMain(std::unique_ptr<TAddinSwitch> aSwitch, QWidget* parent = nullptr);
  ~TfrmMain() override;

  bool IsWordRunning() const;
  QString GetWordStatusText() const;
  void UpdateWordStatus();
  // The warning box while Word runs; otherwise the switch, then a success
  // notification or the error box. True only when every step succeeded.
  bool EnableAddinInteractive();
  void DisableAddinInteractive();

protected:
  void showEvent(QShowEvent* event) override;
  // A main window, not a dialog: Escape does not close it.
  void keyPressEvent(QKeyEvent* event) override;

private slots:
  void FormCreate();
  // The first show only: the Word status under a busy cursor.
  void FormShow();
  void btnEnableClick();
  void btnDisableClick();
  void btnCloseClick();

private:
  void CreateControls();
  // The outcome as the user sees it; true for success.
  bool ReportSwitch(TAddinSwitchResult aResult, const char* aSuccessText, const char* aFailureText);
  // Runs a click's work; an error raised inside it is shown in the error box
  // after aFailureText, and the program goes on.
  void RunClick(const std::function<void()>& aWork, const char* aFailureText);

  std::unique_ptr<TAddinSwitch> FSwitch;
  bool FShowPending = true;
  TzuChromePanel* pnlClient = nullptr;
  TzuChromePanel* pnlBottom = nullptr;
  QLabel* lblWordStatusLabel = nullptr;
  QLabel* lblWordStatus = nullptr;
  QPushButton* btnEnable = nullptr;
  QPushButton* btnDisable = nullptr;
  QPushButton* btnClose = nullptr;
};
