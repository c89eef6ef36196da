// "Change UI Scale": lets the user enlarge or shrink the add-in's own user
// interface from 80% to 200%. Every change is stored, handed to the scale
// helper and announced on the event bus.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;
class QPushButton;
class TZuEventBus;
class TZuUIScaleHelper;

class TfrmZuScaleUI : public QDialog {
  Q_OBJECT
public:
  // aParent is not used: the popup parent is given when the dialog is shown.
  TfrmZuScaleUI(QWidget* AOwner, TZuUIScaleHelper* aUiScaleHelper, TZuEventBus* AEventBus,
                QWidget* aParent = nullptr);

  float Scale() const { return FScale; }
  // When aValue differs from the current factor: clamps it to 0.8..2.0,
  // hands it to the helper, stores it, shows it and posts
  // TEventUserCustomScaleChanged with the busy cursor on.
  void SetScale(float aValue);

  QToolButton* btnDecrease = nullptr;
  QToolButton* btnIncrease = nullptr;
  QToolButton* btnReset = nullptr;
  QLineEdit* edtScale = nullptr;
  QPushButton* btnClose = nullptr;
  QLabel* lblHelp = nullptr;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void btnDecreaseClick();
  void btnIncreaseClick();
  void btnResetClick();
  void ShowScale();

  float FScale = 1;
  TZuUIScaleHelper* FUiScaleHelper;
  TZuEventBus* FEventBus;
};

// Shows the dialog modally over aParentForm and frees it afterwards.
int ShowScaleUIDialog(TZuUIScaleHelper* aUiScaleHelper, TZuEventBus* AEventBus, QWidget* aParentForm,
                      bool aStayOnTop);
