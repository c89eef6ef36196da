/*
 * Tests the scrolling image view and its layers on a 200 x 100 viewport over 2000 x 1000 content.
 * Layer locations are given in content coordinates, and the scroll position is subtracted to get
 * the place in the viewport. A recording layer counts its paints and logs the mouse calls it
 * receives, which shows what the view passes on. The tests cover scrolling to layers and
 * rectangles, the wheel, painting by exposed area and mouse capture.
 */
#include <gtest/gtest.h>

#include "UiTestHelpers.h"
#include "ZuImgView32.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

// Fills its target with one colour so that single pixels identify the layer, and keeps the last
// mouse position together with the order of the calls.
class TBoxLayer : public TPositionedLayer {
public:
  explicit TBoxLayer(QColor c) : FColor(c) {}
  void Paint(QPainter& p, const QRectF& target) override {
    ++Painted;
    p.fillRect(target, FColor);
  }
  void MouseDown(const QPointF& pos, Qt::MouseButton) override { Log << QStringLiteral("down"); Last = pos; }
  void MouseMove(const QPointF& pos) override { Log << QStringLiteral("move"); Last = pos; }
  void MouseUp(const QPointF& pos, Qt::MouseButton) override { Log << QStringLiteral("up"); Last = pos; }
  QColor FColor;
  int Painted = 0;
  QStringList Log;
  QPointF Last;
};

class ImgViewTest : public ::testing::Test {
protected:
  // Frame and scroll bars are switched off so that the viewport is as large as the view itself.
  // The expected scroll positions are worked out from exactly 200 x 100, hence the wait for that
  // size before a test runs.
  void SetUp() override {
    View.setFrameShape(QFrame::NoFrame);
    View.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    View.resize(200, 100);
    View.SetContentSize(QSize(2000, 1000));
    View.show();
    ASSERT_TRUE(qntest::WaitUntil([&] { return View.viewport()->size() == QSize(200, 100); }));
    View.SetContentSize(QSize(2000, 1000));
  }
  // The view takes ownership through the unique_ptr and hands back a plain pointer. The cast is
  // valid because the layer just added is a TBoxLayer; callers must not delete it.
  TBoxLayer* Add(const QRectF& r, QColor c = Qt::red) {
    auto* l = static_cast<TBoxLayer*>(View.AddLayer(std::make_unique<TBoxLayer>(c)));
    l->SetLocation(r);
    return l;
  }
  TZuImgView32 View;
};

TEST_F(ImgViewTest, ALayerInsideNeverScrolls) {
  TBoxLayer* l = Add(QRectF(10, 10, 50, 50));
  // A margin applies only once a layer passes an edge. Even 500, wider than the view, moves
  // nothing while the layer is inside.
  for (int margin : {0, 5, 500}) {
    View.ScrollIntoView(l, true, true, margin, margin);
    EXPECT_EQ(View.GetHorzScrollbarIntPos(), 0) << margin;
    EXPECT_EQ(View.GetVertScrollbarIntPos(), 0) << margin;
  }
}

TEST_F(ImgViewTest, ALayerPastAnEdgeScrollsByOvershootPlusMargin) {
  TBoxLayer* l = Add(QRectF(180, 10, 50, 20));  // 30 past the right edge
  View.ScrollIntoView(l, true, true, 7, 3);
  // The right edge is at 180 + 50 = 230, which is 30 past 200, and the margin of 7 makes 37.
  // Vertically the layer spans 10 to 30 and stays inside, so the margin of 3 is not used.
  EXPECT_EQ(View.GetHorzScrollbarIntPos(), 37);
  EXPECT_EQ(View.GetVertScrollbarIntPos(), 0);
  EXPECT_EQ(View.GetLayerAdjustedIntLocation(l), QRect(143, 10, 50, 20));
  // Now left of the viewport: back by the overshoot plus margin.
  l->SetLocation(QRectF(20, 10, 50, 20));
  View.ScrollIntoView(l, true, false, 7, 3);
  // At scroll position 37 the layer's left edge of 20 lies at -17, so the view goes back by 17 and
  // the margin of 7, to 13.
  EXPECT_EQ(View.GetHorzScrollbarIntPos(), 37 - 17 - 7);
  // Width not considered: nothing.
  l->SetLocation(QRectF(900, 10, 50, 20));
  View.ScrollIntoView(l, false, true, 7, 3);
  EXPECT_EQ(View.GetHorzScrollbarIntPos(), 13);
}

TEST_F(ImgViewTest, EnsureRectVisible) {
  View.EnsureRectVisible(QRect(300, 0, 50, 10), true, true);
  // 300 + 50 - 200 = 150: only as far as needed, with no margin.
  EXPECT_EQ(View.GetHorzScrollbarIntPos(), 150);  // right edge at the view's right edge
  View.EnsureRectVisible(QRect(100, 0, 50, 10), true, true);
  EXPECT_EQ(View.GetHorzScrollbarIntPos(), 100);  // left edge at the view's left edge
  View.EnsureRectVisible(QRect(500, 0, 400, 10), true, true);
  EXPECT_EQ(View.GetHorzScrollbarIntPos(), 500);  // wider than the view: its left edge shows
  View.EnsureRectVisible(QRect(0, 300, 10, 20), false, true);
  // 300 + 20 - 100 = 220. The horizontal direction is switched off in this call.
  EXPECT_EQ(View.GetVertScrollbarIntPos(), 220);
}

TEST_F(ImgViewTest, WheelScrollsTwiceTheStepUnlessHandled) {
  View.GetVScrollbar()->setSingleStep(15);
  // Builds a wheel event with only an angle delta, where 120 is one notch and a negative value
  // means down. One notch moves by 2 * 15 = 30.
  auto wheel = [&](int delta) {
    QWheelEvent e(QPointF(50, 50), View.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(View.viewport(), &e);
  };
  wheel(-120);
  EXPECT_EQ(View.GetVertScrollbarIntPos(), 30);
  wheel(120);
  EXPECT_EQ(View.GetVertScrollbarIntPos(), 0);
  int asked = 0;
  View.OnMouseWheelDown = [&](bool& handled) {
    ++asked;
    handled = true;
  };
  wheel(-120);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(View.GetVertScrollbarIntPos(), 0);
  // This handler leaves the flag alone, so the view is asked and still scrolls; only setting it to
  // true stops the scrolling.
  View.OnMouseWheelDown = [&](bool&) { ++asked; };
  wheel(-120);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(View.GetVertScrollbarIntPos(), 30);
}

TEST_F(ImgViewTest, OnlyLayersInTheExposedAreaAreDrawn) {
  TBoxLayer* in = Add(QRectF(10, 10, 20, 20), Qt::red);
  TBoxLayer* out = Add(QRectF(1500, 800, 20, 20), Qt::blue);
  TBoxLayer* hidden = Add(QRectF(40, 10, 20, 20), Qt::green);
  hidden->SetVisible(false);
  TBoxLayer* faint = Add(QRectF(70, 10, 20, 20), Qt::black);
  faint->SetMasterAlpha(128);
  View.SetBackgroundPainter([](QPainter& p, const QRectF& r) { p.fillRect(r, Qt::white); });
  const QImage shot = qntest::RenderWidget(*View.viewport());
  EXPECT_EQ(in->Painted, 1);
  EXPECT_EQ(out->Painted, 0);
  EXPECT_EQ(hidden->Painted, 0);
  // The two are the red and the faint layer: the blue one lies outside the viewport and the green
  // one is invisible.
  EXPECT_EQ(View.LastPaintedLayerCount(), 2);
  EXPECT_EQ(shot.pixelColor(15, 15), QColor(Qt::red));
  EXPECT_EQ(shot.pixelColor(45, 15), QColor(Qt::white));
  const QColor grey = shot.pixelColor(75, 15);
  // Black at alpha 128 over white leaves 255 * (1 - 128 / 255) = 127; the tolerance allows for
  // rounding in the blend.
  EXPECT_NEAR(grey.red(), 127, 2);  // half black over white
  EXPECT_EQ(shot.pixelColor(150, 80), QColor(Qt::white));
  // Scaled and scrolled, the far layer comes in.
  View.ScrollIntoView(out, true, true, 0, 0);
  const QImage scrolled = qntest::RenderWidget(*View.viewport());
  EXPECT_EQ(out->Painted, 1);
  const QRect at = View.GetLayerAdjustedIntLocation(out);
  EXPECT_EQ(scrolled.pixelColor(at.center()), QColor(Qt::blue));
}

TEST_F(ImgViewTest, TheLayerPressedOnTakesTheMouseUntilRelease) {
  TBoxLayer* below = Add(QRectF(10, 10, 40, 40), Qt::red);
  TBoxLayer* top = Add(QRectF(30, 30, 40, 40), Qt::blue);
  EXPECT_EQ(View.LayerAt(QPoint(35, 35)), top);
  EXPECT_EQ(View.LayerAt(QPoint(15, 15)), below);
  EXPECT_EQ(View.LayerAt(QPoint(150, 80)), nullptr);
  // The layers overlap from 30 to 50 in both directions, so raising one changes the answer at (35,
  // 35). The press at (60, 60) then hits only the blue layer, whatever the order.
  View.BringToFront(below);
  EXPECT_EQ(View.LayerAt(QPoint(35, 35)), below);

  QTest::mousePress(View.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
  EXPECT_EQ(View.MouseLayer(), top);
  QTest::mouseMove(View.viewport(), QPoint(150, 90));  // dragged off the layer: still its
  QTest::mouseRelease(View.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 90));
  EXPECT_EQ(top->Log, QStringList({"down", "move", "up"}));
  // The position is passed on unclipped although it lies outside the layer, and the release ends
  // the capture.
  EXPECT_EQ(top->Last, QPointF(150, 90));
  EXPECT_TRUE(below->Log.isEmpty());
  EXPECT_EQ(View.MouseLayer(), nullptr);
}

}  // namespace
