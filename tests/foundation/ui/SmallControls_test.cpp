/*
 * Tests the small input helpers: the edit with buttons, the link label, the keyboard enhancer, the
 * guard that silences an event or signal, and the wheel interceptor. Much of it is about order,
 * such as what a key has done before the edit sees it, what is queued for the event loop, and what
 * a guard puts back when its scope ends. The enhancers belong to their edits and are never deleted
 * by hand. The interceptor's switches are shared state, so the test that changes them restores
 * them.
 */
#include "QnLinkLabel.h"
#include "UiTestHelpers.h"
#include "ZuButtonedEdit.h"
#include "ZuEditControlKeyboardEnhancerU.h"
#include "ZuFastRttiUtilsU.h"
#include "ZuScrollAnywhereU.h"
#include "ZuSuspendEvent.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QWheelEvent>

namespace {

QPixmap glyph(int w, int h) {
  QPixmap p(w, h);
  p.fill(Qt::darkGray);
  return p;
}

// An edit with a key handler of its own, as a form would have.
class TRecordingEdit : public QLineEdit {
public:
  // May stay null, in which case nothing is recorded.
  QStringList* Log = nullptr;

protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (Log) *Log << QStringLiteral("edit");
    QLineEdit::keyPressEvent(e);
  }
};

}  // namespace

TEST(ButtonedEdit, GlyphsSitAtTheCentringFormulaAfterEachResize) {
  TZuButtonedEdit edit;
  edit.SetLeftButtonGlyphs(glyph(16, 16));
  edit.SetRightButtonGlyphs(glyph(12, 10));
  // Asks whether the button would show along with its parent, which works before the edit itself
  // is shown.
  EXPECT_TRUE(edit.LeftButton()->isVisibleTo(&edit));
  edit.show();
  // The frame width depends on the style in use, so it is asked for and not assumed.
  const int frame = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit);
  for (int height : {24, 31, 40}) {
    edit.resize(200, height);
    // Integer division rounds down: at height 31 a glyph 16 high gives 15 / 2 = 7, less 2 is 5,
    // plus the frame. The one 10 high gives 21 / 2 = 10, less 2 is 8, plus the frame.
    EXPECT_EQ(edit.LeftButton()->y(), frame + (height - 16) / 2 - 2) << height;
    EXPECT_EQ(edit.RightButton()->y(), frame + (height - 10) / 2 - 2) << height;
    // The extra 1 is there because QRect::right() names the last column, 199 in an edit 200 wide.
    EXPECT_EQ(edit.RightButton()->geometry().right(), 200 - 1 - 2 - frame);
  }
  // GlyphTop leaves the frame out, so its result is the bare 5.
  EXPECT_EQ(TZuButtonedEdit::GlyphTop(31, 16), 5);
  // Text keeps clear of the buttons.
  EXPECT_GE(edit.textMargins().left(), 16);
  EXPECT_GE(edit.textMargins().right(), 12);
}

TEST(ButtonedEdit, DroppingTheFramePlacesTheGlyphsAgainAndButtonsSignal) {
  TZuButtonedEdit edit;
  edit.show();
  edit.resize(200, 30);
  edit.SetRightButtonGlyphs(glyph(16, 16));
  edit.SetFrame(false);
  // With the frame gone its term drops out: 14 / 2 - 2 = 5. No resize follows SetFrame, so the
  // call itself must place the glyph again.
  EXPECT_EQ(edit.RightButton()->y(), (30 - 16) / 2 - 2);
  // No left glyph was set, so that button stays hidden.
  EXPECT_FALSE(edit.LeftButton()->isVisibleTo(&edit));
  int right = 0;
  QObject::connect(&edit, &TZuButtonedEdit::rightButtonClicked, [&] { ++right; });
  edit.RightButton()->click();
  EXPECT_EQ(right, 1);
}

TEST(LinkLabel, MouseEnterAndLeaveFireAfterTheLabelsOwnHandling) {
  TQnLinkLabel label(QStringLiteral("Open the project"));
  QStringList log;
  label.OnMouseEnter = [&](QObject* s) { log << (s == &label ? QStringLiteral("enter") : QStringLiteral("?")); };
  label.OnMouseLeave = [&](QObject*) { log << QStringLiteral("leave"); };
  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QApplication::sendEvent(&label, &enter);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&label, &leave);
  EXPECT_EQ(log, (QStringList{QStringLiteral("enter"), QStringLiteral("leave")}));
  EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
}

TEST(KeyboardEnhancer, CtrlBackspaceEmptiesANonEmptyEditAfterTheKeyWasProcessed) {
  TRecordingEdit edit;
  QStringList log;
  edit.Log = &log;
  auto* enhancer = new TZuEditControlKeyboardEnhancer(&edit);
  EXPECT_EQ(enhancer->parent(), &edit);
  edit.setText(QStringLiteral("hello world"));
  qntest::PressKey(&edit, Qt::Key_Backspace, Qt::ControlModifier);
  // The key reached the edit exactly once, so the enhancer neither swallows nor repeats it.
  EXPECT_EQ(log, QStringList{QStringLiteral("edit")});
  // The edit handled the key itself (deleting a word); clearing comes after.
  EXPECT_FALSE(edit.text().isEmpty());
  // The clearing is queued and needs the event loop to run.
  EXPECT_TRUE(qntest::WaitUntil([&] { return edit.text().isEmpty(); }));
}

TEST(KeyboardEnhancer, CtrlBackspaceInAnEmptyEditQueuesNothing) {
  QLineEdit edit;
  new TZuEditControlKeyboardEnhancer(&edit);
  qntest::PressKey(&edit, Qt::Key_Backspace, Qt::ControlModifier);
  // Text typed right after the key must survive: nothing was queued.
  edit.setText(QStringLiteral("typed"));
  QApplication::processEvents();
  // The second pass would catch work that the first one had posted.
  QApplication::processEvents();
  EXPECT_EQ(edit.text(), QStringLiteral("typed"));
}

TEST(KeyboardEnhancer, ExactlyCtrlASelectsAllBeforeTheEditsOwnHandling) {
  struct TCase {
    Qt::KeyboardModifiers Modifiers;
    bool SelectedByEnhancer;
  };
  for (const TCase& c : {TCase{Qt::ControlModifier, true}, TCase{Qt::ControlModifier | Qt::ShiftModifier, false},
                         TCase{Qt::ControlModifier | Qt::AltModifier, false}}) {
    QPlainTextEdit edit;
    edit.setPlainText(QStringLiteral("two\nlines"));
    auto* enhancer = new TZuEditControlKeyboardEnhancer(&edit);
    bool selectedBeforeEdit = false;
    // Added handlers run after the enhancer's own key handling and before the edit's, so the
    // selection seen here can only come from the enhancer.
    enhancer->AddKeyHandler([&](QWidget* sender, QKeyEvent*) {
      // "two", the line break and "lines" make 3 + 1 + 5 = 9 characters; selectedText() returns
      // the break as one character too.
      selectedBeforeEdit = static_cast<QPlainTextEdit*>(sender)->textCursor().selectedText().size() == 9;
    });
    qntest::PressKey(&edit, Qt::Key_A, c.Modifiers);
    EXPECT_EQ(selectedBeforeEdit, c.SelectedByEnhancer) << int(c.Modifiers);
    if (!c.SelectedByEnhancer) {
      EXPECT_FALSE(edit.textCursor().hasSelection()) << int(c.Modifiers);
    }
  }
}

TEST(KeyboardEnhancer, DiesWithItsEditAndDropsAPendingClear) {
  auto* edit = new QLineEdit(QStringLiteral("text"));
  QPointer<TZuEditControlKeyboardEnhancer> enhancer = new TZuEditControlKeyboardEnhancer(edit);
  qntest::PressKey(edit, Qt::Key_Backspace, Qt::ControlModifier);
  // Deletes the edit while the clear is still queued, and the enhancer, as its child, goes with
  // it.
  delete edit;
  EXPECT_TRUE(enhancer.isNull());
  QApplication::processEvents();  // the queued clear finds nothing to do
}

namespace {

// Publishes one event field by name, with a getter and a setter, so that the guard can take the
// handler out and put it back. The table links to the one of the base class and is built once, on
// first use.
class TWithEvent : public TZuObject {
public:
  static const TZuFieldTable& StaticFieldTable() {
    static const TZuFieldTable t(
        QStringLiteral("TWithEvent"), &TZuObject::StaticFieldTable(),
        {ZuField<TWithEvent>(
            QStringLiteral("OnChange"), TZuFieldKind::fkEvent,
            [](const TWithEvent& o) { return QVariant::fromValue(o.OnChange); },
            [](TWithEvent& o, const QVariant& v) { o.OnChange = v.value<TZuEventHandler>(); })});
    return t;
  }
  const TZuFieldTable& FieldTable() const override { return StaticFieldTable(); }
  void Change() {
    // An emptied handler is skipped, which is what makes the suspended event silent.
    if (OnChange) OnChange.Proc(this);
  }
  TZuEventHandler OnChange;
};

}  // namespace

TEST(SuspendEvent, AnEventFieldIsEmptiedForTheGuardsLifeAndRestored) {
  TWithEvent o;
  int calls = 0;
  o.OnChange.Proc = [&](TZuObject*) { ++calls; };
  {
    // The name is written in lower case on purpose: the field is found regardless of case.
    TZuSuspendEvent quiet(&o, QStringLiteral("onchange"));
    o.Change();
    EXPECT_FALSE(o.OnChange);
  }
  o.Change();
  EXPECT_EQ(calls, 1);
  // An unknown name throws from the constructor, so no guard comes into being.
  EXPECT_THROW(TZuSuspendEvent(&o, QStringLiteral("OnClick")), EPropertyError);
}

TEST(SuspendEvent, ANamedSignalReachesNoReceiverWhileTheGuardLives) {
  QLineEdit edit;
  int changed = 0;
  QObject::connect(&edit, &QLineEdit::textChanged, [&] { ++changed; });
  {
    TZuSuspendEvent quiet(&edit, QStringLiteral("textChanged"));
    edit.setText(QStringLiteral("quiet"));
  }
  EXPECT_EQ(changed, 0);
  // Tells that the guard works without leaving the edit blocked once its scope has ended.
  EXPECT_FALSE(edit.signalsBlocked());
  edit.setText(QStringLiteral("heard"));
  EXPECT_EQ(changed, 1);
  EXPECT_THROW(TZuSuspendEvent(&edit, QStringLiteral("OnChange")), EPropertyError);

  // A guard inside code that already blocked the signals leaves them blocked.
  edit.blockSignals(true);
  { TZuSuspendEvent quiet(&edit, QStringLiteral("textChanged")); }
  // The guard restores the earlier blocking state instead of simply unblocking.
  EXPECT_TRUE(edit.signalsBlocked());
}

namespace {

class TWheelCounter : public QWidget {
public:
  int Wheels = 0;

protected:
  void wheelEvent(QWheelEvent* e) override {
    ++Wheels;
    // Accepting keeps the event from travelling on to a parent widget.
    e->accept();
  }
};

void sendWheel(QWidget& w) {
  // An angle delta of 120 is one notch of a usual wheel. Going through sendEvent matters, since
  // calling wheelEvent directly would bypass event filters.
  QWheelEvent wheel(QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&w, &wheel);
}

}  // namespace

TEST(WheelInterceptor, WithItsSwitchesOffAWheelEventReachesItsWidgetUnchanged) {
  // A copy, while Switches() hands out the shared settings themselves, as the assignments below
  // show.
  const TWheelInterceptorSwitches saved = TWheelInterceptor::Switches();
  EXPECT_FALSE(saved.RouteToMainFormFirst || saved.RouteToActiveFormFirst || saved.RouteToActiveControlFirst ||
               saved.MarkHandledWhenProcessed || saved.MarkHandledWhenNotProcessed || saved.CancelFurtherDispatch);
  ActivateWheelInterceptor();
  EXPECT_TRUE(TWheelInterceptor::Inst().IsActive());
  TWheelCounter w;
  sendWheel(w);
  EXPECT_EQ(w.Wheels, 1);
  TWheelInterceptor::Switches().CancelFurtherDispatch = true;
  sendWheel(w);
  // Still one: the second event was stopped before it reached the widget.
  EXPECT_EQ(w.Wheels, 1);
  TWheelInterceptor::Switches() = saved;
}
