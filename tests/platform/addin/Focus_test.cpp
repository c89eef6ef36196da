// Enter and exit follow the focus: a pane docked in a shown frame gets
// OnEnter when the focus moves inside it and OnExit when it leaves, once
// each, also when Activate moved the focus.
#include "AddinFixture.h"
#include "HostSite.h"
#include "TaskPane.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace addintest;

namespace {

class FocusTest : public AddinFixture {};

bool WaitForFocus(QWidget* w) {
  for (int i = 0; i < 100 && QApplication::focusWidget() != w; ++i) QCoreApplication::processEvents();
  return QApplication::focusWidget() == w;
}

TEST_F(FocusTest, EnterAndExitFollowTheFocusOnce) {
  ASSERT_EQ(Connect(), com::S_OK);
  NewDocument();
  addin::TaskPane* pane = Panes().CurrentTaskPaneInstance(testaddin::kRight);
  QWidget frame;
  auto* layout = new QVBoxLayout(&frame);
  auto* editor = new QLineEdit(&frame);
  auto* inside = new QLineEdit(pane);
  layout->addWidget(editor);
  layout->addWidget(pane);
  frame.show();
  QApplication::setActiveWindow(&frame);
  editor->setFocus();
  if (!WaitForFocus(editor)) GTEST_SKIP() << "this platform gives no keyboard focus";
  ClearTrace();

  pane->Activate();
  ASSERT_TRUE(WaitForFocus(inside));
  EXPECT_TRUE(pane->Active());
  editor->setFocus();
  ASSERT_TRUE(WaitForFocus(editor));
  EXPECT_FALSE(pane->Active());
  inside->setFocus();
  ASSERT_TRUE(WaitForFocus(inside));
  EXPECT_EQ(AddinTrace(), (QStringList{"OnEnter TTestRight Document1", "OnActivate TTestRight Document1",
                                       "OnExit TTestRight Document1", "OnEnter TTestRight Document1"}));
  layout->removeWidget(pane);
  pane->setParent(nullptr);  // the framework deletes its panes itself
}

TEST_F(FocusTest, TheApplicationWindowIsWhatTheHostLastSet) {
  auto frame = std::make_unique<QWidget>();
  addin::SetApplicationWindow(frame.get());
  EXPECT_EQ(addin::ApplicationWindow(), frame.get());
  frame.reset();
  EXPECT_EQ(addin::ApplicationWindow(), nullptr);  // never dangles
}

}  // namespace
