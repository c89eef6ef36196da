/*
 * Wraps the project frame in a modal dialog and returns the file chosen there. The frame's handler
 * stores the name and ends the dialog with mrOk, which Execute checks before it hands the name
 * over. Font scale events resize the frame until the destructor unregisters the dialog.
 */
#include "OpenPrjForm.h"

#include "AppContextU.h"
#include "ModalResults.h"
#include "OpenPrjFrame.h"
#include "ZuUiUtils.h"

#include <QVBoxLayout>

TfrmOpenPrj::TfrmOpenPrj(QWidget* aParent) : TfrmBase(aParent) {
  QVBoxLayout* outer = SetUpDesignedForm(QStringLiteral("frmOpenPrj"), QStringLiteral("Select A Quillnest Project"),
                                         760, 480, QStringLiteral("Segoe UI"), 17);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  FFrame = new TfraOpenPrj(this, [this](const QString& aFileName) {
    FFileName = aFileName;
    done(mrOk);
  });
  outer->addWidget(FFrame);
  // Sizes the frame once at the current scale, so FFrame must exist by now; later changes arrive
  // through the subscription below.
  UpdateFontSize(9, ScaleFontSize(9), GetDpiScale());
  GetAppContext()->AppEventBus()->RegisterSubscriber<TEventFontSizeScaleChanged>(
      this, &TfrmOpenPrj::EventFontSizeScaleChanged);
}

TfrmOpenPrj::~TfrmOpenPrj() { GetAppContext()->AppEventBus()->Unregister(this); }

void TfrmOpenPrj::UpdateFontSize(int, int, float) {
  FFrame->UpdateControlSizes(ScaleControlSize(28), ScaleFontSize(9));
}

void TfrmOpenPrj::EventFontSizeScaleChanged(TEventFontSizeScaleChanged&) {
  UpdateFontSize(9, ScaleFontSize(9), GetDpiScale());
}

void TfrmOpenPrj::showEvent(QShowEvent* aEvent) {
  TfrmBase::showEvent(aEvent);
  // The frame focuses its filter only when that is visible, so this waits for the show event.
  FFrame->FocusSearchBox();
}

bool TfrmOpenPrj::Execute(QWidget* aParent, QString& aFileName) {
  TfrmOpenPrj form;
  if (ShowModalEx(&form, aParent) != mrOk) return false;
  aFileName = form.ChosenFileName();
  return !aFileName.isEmpty();
}
