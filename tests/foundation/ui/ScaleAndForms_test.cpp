/*
 * Checks how forms derive their sizes from the screen's pixel density, and how the scale dialog
 * changes the user's factor. A click in the dialog updates the helper's factor, writes it to the
 * parameter store and posts an event on the bus, under a wait cursor that is removed afterwards.
 * The store is shared by the whole process, so the fixture sets the factor to 1 before and after
 * each of its tests. The dialog takes its starting value from the store, which must therefore be
 * filled before the dialog is built.
 */
#include "BaseDialogForm.h"
#include "BaseForm.h"
#include "EmbededBaseForm.h"
#include "UiTestHelpers.h"
#include "ZuScaleUIForm.h"
#include "ZuUIScaleHelperU.h"
#include "ZuUiUtils.h"
#include "crash/CrashReporter.h"
#include "params/ParamStore.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

TEST(FormDpi, SizesScaleByPixelsPerInchOver130) {
  struct TCase {
    int Ppi;
    int Expected;
  };
  // Results are rounded to the nearest whole pixel: 100 * 96 / 130 is 73.8 and gives 74, while 100
  // * 120 / 130 is 92.3 and gives 92.
  for (const TCase& c : {TCase{96, 74}, TCase{130, 100}, TCase{192, 148}, TCase{144, 111}, TCase{120, 92}})
    EXPECT_EQ(TfrmBase::ScaleForPixelsPerInch(100, c.Ppi), c.Expected) << c.Ppi;
  EXPECT_FLOAT_EQ(TfrmBase::DpiScaleFor(96), 96.0f / 130.0f);
  EXPECT_FLOAT_EQ(TfrmBase::DpiScaleFor(130), 1.0f);
  // The running screen goes the same way.
  const int ppi = TfrmBase::GetScreenPixelsPerInch();
  EXPECT_EQ(TfrmBase::ScaleControlSize(100), TfrmBase::ScaleForPixelsPerInch(100, ppi));
  EXPECT_EQ(TfrmBase::ScaleFontSize(17), TfrmBase::ScaleForPixelsPerInch(17, ppi));
}

TEST(BaseForms, DesignedSizesCaptionsAndPlacement) {
  TfrmBase form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("frmBase"));
  // The designed size is 617 by 359. At 96 pixels per inch that becomes 456 by 265.
  EXPECT_EQ(form.size(), QSize(TfrmBase::ScaleControlSize(617), TfrmBase::ScaleControlSize(359)));
  EXPECT_EQ(form.font().pixelSize(), TfrmBase::ScaleControlSize(17));
  EXPECT_EQ(FormPosition(&form), poScreenCenter);
  form.UpdateFontSize(9, 14, 1.5f);  // the base does nothing
  form.show();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(form.frameGeometry().center().x(), screen.center().x());

  TfrmBaseDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("frmBaseDialog"));
  const QList<QSize> sizes = dialog.windowIcon().availableSizes();
  for (int s : {16, 32, 48}) EXPECT_TRUE(sizes.contains(QSize(s, s))) << s;
}

// Defined here so that an instance can be made and its lifetime watched. It stays outside the
// unnamed namespace, where it would be a different type from the one the form's constructor takes.
class IProjectMainWindow {
public:
  virtual ~IProjectMainWindow() = default;
};

TEST(BaseForms, AnEmbeddedFormFillsItsParentAndHoldsItsMainWindow) {
  QWidget pane;
  pane.resize(300, 200);
  // Qt postpones the resize events of hidden widgets, so the pane is shown to let the form follow
  // it at once.
  pane.show();
  auto mainWin = std::make_shared<IProjectMainWindow>();
  std::weak_ptr<IProjectMainWindow> watch = mainWin;
  // Moving the pointer in leaves the form with the one strong reference, so the weak pointer tells
  // exactly when the form lets go.
  auto* embedded = new TfrmEmbededBase(&pane, std::move(mainWin));
  EXPECT_FALSE(embedded->isWindow());
  EXPECT_EQ(embedded->windowTitle(), QStringLiteral("frmEmbededBase"));
  EXPECT_EQ(embedded->geometry(), QRect(0, 0, 300, 200));
  pane.resize(500, 250);
  EXPECT_EQ(embedded->geometry(), QRect(0, 0, 500, 250));
  EXPECT_FALSE(watch.expired());
  EXPECT_NE(embedded->MainWin(), nullptr);
  // Deleting a child takes it off its parent, so the pane does not delete it a second time.
  delete embedded;
  EXPECT_TRUE(watch.expired());
}

namespace {

class ScaleDialog : public ::testing::Test {
protected:
  void SetUp() override { qn::TParamStore::Instance().SetStr(confCustomUiScale, QStringLiteral("1")); }
  void TearDown() override { qn::TParamStore::Instance().SetStr(confCustomUiScale, QStringLiteral("1")); }

  // Records the factor, the sender and whether the wait cursor was up during the post. It is a
  // separate step because some tests need no recording or register a subscriber of their own.
  void Subscribe() {
    FBus.RegisterSubscriber<TEventUserCustomScaleChanged>(
        this, std::function<void(TEventUserCustomScaleChanged&)>([this](TEventUserCustomScaleChanged& e) {
          FScales.push_back(e.Scale());
          FSenders.push_back(e.Sender());
          const QCursor* c = QGuiApplication::overrideCursor();
          FBusyWhilePosting.push_back(c && c->shape() == Qt::WaitCursor);
        }));
  }

  TZuUIScaleHelper FHelper{9, 13};
  TZuEventBus FBus;
  std::vector<float> FScales;
  std::vector<QObject*> FSenders;
  std::vector<bool> FBusyWhilePosting;
};

}  // namespace

TEST_F(ScaleDialog, TenIncreasesReach200PercentPostingEachChange) {
  Subscribe();
  TfrmZuScaleUI dialog(nullptr, &FHelper, &FBus);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Change UI Scale"));
  EXPECT_EQ(FormPosition(&dialog), poMainFormCenter);
  EXPECT_EQ(dialog.edtScale->text(), QStringLiteral("100%"));
  // Each press adds ten points, from 100% to 200%.
  for (int i = 0; i < 10; ++i) dialog.btnIncrease->click();
  EXPECT_EQ(dialog.edtScale->text(), QStringLiteral("200%"));
  EXPECT_FLOAT_EQ(dialog.Scale(), 2.0f);
  ASSERT_EQ(FScales.size(), 10u);
  EXPECT_FLOAT_EQ(FScales.back(), 2.0f);
  EXPECT_EQ(FSenders.back(), &dialog);
  for (bool busy : FBusyWhilePosting) EXPECT_TRUE(busy);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);  // reset afterwards
  EXPECT_FLOAT_EQ(FHelper.UserCustomScale(), 2.0f);
  // The base of 9 points times the factor 2.
  EXPECT_EQ(FHelper.ScaledFontSizeInPoint(), 18);
  EXPECT_EQ(qn::TParamStore::Instance().GetStr(confCustomUiScale), QStringLiteral("2"));

  // At the top a press posts the unchanged factor once more.
  dialog.btnIncrease->click();
  EXPECT_EQ(FScales.size(), 11u);
  EXPECT_FLOAT_EQ(FScales.back(), 2.0f);
  EXPECT_EQ(dialog.edtScale->text(), QStringLiteral("200%"));
}

TEST_F(ScaleDialog, ResetAtOnePostsNothingAndDecreaseStopsAt80Percent) {
  Subscribe();
  TfrmZuScaleUI dialog(nullptr, &FHelper, &FBus);
  dialog.btnReset->click();
  EXPECT_TRUE(FScales.empty());
  dialog.btnDecrease->click();
  dialog.btnDecrease->click();
  EXPECT_EQ(dialog.edtScale->text(), QStringLiteral("80%"));
  dialog.btnDecrease->click();
  EXPECT_EQ(dialog.edtScale->text(), QStringLiteral("80%"));
  // Two presses went from 100 to 90 to 80. The third, at the lower limit, posted the unchanged
  // factor just as a press at the top does.
  EXPECT_EQ(FScales.size(), 3u);
  dialog.btnReset->click();
  EXPECT_EQ(dialog.edtScale->text(), QStringLiteral("100%"));
  // Reset posts here because it really changes the factor, unlike the first reset at 100%.
  EXPECT_FLOAT_EQ(FScales.back(), 1.0f);
}

TEST_F(ScaleDialog, StartsFromTheStoredFactor) {
  // FHelper already exists at this point, so the stored factor is picked up later than the
  // helper's construction.
  qn::TParamStore::Instance().SetStr(confCustomUiScale, QStringLiteral("1.5"));
  TfrmZuScaleUI dialog(nullptr, &FHelper, &FBus);
  EXPECT_EQ(dialog.edtScale->text(), QStringLiteral("150%"));
  dialog.btnIncrease->click();
  EXPECT_EQ(dialog.edtScale->text(), QStringLiteral("160%"));
}

TEST_F(ScaleDialog, AFailingSubscriberIsReportedAndTheCursorStillResets) {
  int reports = 0;
  // The handler refers to the local counter, so the previous one has to be put back before the
  // test returns.
  auto previous = qn::SetCrashHandler([&](const qn::TCrashReport& r) {
    ++reports;
    EXPECT_EQ(r.ExceptionClass, QStringLiteral("EAbort"));
  });
  FBus.RegisterSubscriber<TEventUserCustomScaleChanged>(
      this, std::function<void(TEventUserCustomScaleChanged&)>(
                [](TEventUserCustomScaleChanged&) { throw EAbort(QStringLiteral("subscriber failed")); }));
  TfrmZuScaleUI dialog(nullptr, &FHelper, &FBus);
  dialog.btnIncrease->click();
  qn::SetCrashHandler(previous);
  // The exception goes to the crash handler once and does not escape from click().
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(dialog.edtScale->text(), QStringLiteral("110%"));  // the change itself stands
}

TEST_F(ScaleDialog, ShownModallyTheIncreaseButtonHasTheFocusAndCloseEnds) {
  bool increaseFocused = false;
  // Must be arranged before the dialog is shown, because ShowScaleUIDialog returns only after the
  // dialog closes, and the click on btnClose is what ends it.
  qntest::WhenModalOf<TfrmZuScaleUI>([&](TfrmZuScaleUI* d) {
    increaseFocused = qntest::WaitUntil([&] { return d->btnIncrease->hasFocus(); }, 2000);
    d->btnClose->click();
  });
  ShowScaleUIDialog(&FHelper, &FBus, nullptr, true);
  EXPECT_TRUE(increaseFocused);
}
