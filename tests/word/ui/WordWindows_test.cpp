// Word's windows as the host program's widgets: the editing area and the
// document frame are found by their window classes, Word 2003's outer frame
// is passed over, and the foreground test follows the active window.
#include "../MockWordApp.h"
#include "WordHelperU.h"
#include "ZuMsWordUtils.h"
#include "ZuUiUtils.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

using namespace wordtest;

namespace {

QWidget* Marked(QWidget* parent, const char* windowClass) {
  auto* w = new QWidget(parent);
  w->setProperty(cWindowClassProperty, QString::fromLatin1(windowClass));
  return w;
}

// frame "OpusApp"
//   toolbar
//   outer "_WwF"        (the first frame, depth first)
//     ruler
//     inner "_WwF"
//       editor "_WwG"
//   second "_WwF"       (Word 2003: the next frame after the first)
struct WordWindowsTest : testing::Test {
  QWidget frame;
  QWidget* toolbar = new QWidget(&frame);
  QWidget* outer = Marked(&frame, "_WwF");
  QWidget* ruler = new QWidget(outer);
  QWidget* inner = Marked(outer, "_WwF");
  QWidget* editor = Marked(inner, "_WwG");
  QWidget* second = Marked(&frame, "_WwF");
  WordWindowsTest() { frame.setProperty(cWindowClassProperty, TMSWordHelper::WordMainWindowClassName()); }
};

TEST_F(WordWindowsTest, TheEditingWidgetIsFoundDepthFirst) {
  EXPECT_EQ(TMSWordHelper::GetWordEditorWindowHandle(&frame), editor);
  EXPECT_EQ(TMSWordHelper::GetWordEditorWindowHandle(toolbar), nullptr);
  EXPECT_EQ(TMSWordHelper::GetWordEditorWindowHandle(nullptr), nullptr);
}

// The project manager pane finds Word's editing area through the utilities.
TEST_F(WordWindowsTest, TheUtilitiesFindTheSameWindows) {
  EXPECT_EQ(TZuMsWordUtils::GetWordEditorWindowHandle(&frame), editor);
  EXPECT_EQ(TZuMsWordUtils::WordMainWindowClassName(), QStringLiteral("OpusApp"));
  QWidget* found = nullptr;
  EXPECT_TRUE(TZuMsWordUtils::GetWordEditorParentWindowHandle(&frame, MockApp(QStringLiteral("11.0")), found));
  EXPECT_EQ(found, second);
}

TEST_F(WordWindowsTest, TheDocumentFrameFollowsTheVersion) {
  struct Case {
    const char* version;
    QWidget* expected;
  } cases[] = {{"16.0", outer}, {"12.0", outer}, {"11.0", second}};
  for (const auto& c : cases) {
    QWidget* found = nullptr;
    EXPECT_TRUE(TMSWordHelper::GetWordEditorParentWindowHandle(&frame, MockApp(QString::fromLatin1(c.version)), found));
    EXPECT_EQ(found, c.expected) << c.version;
  }
  QWidget* found = editor;
  EXPECT_FALSE(TMSWordHelper::GetWordEditorParentWindowHandle(toolbar, MockApp(QStringLiteral("16.0")), found));
  EXPECT_EQ(found, nullptr);
}

TEST_F(WordWindowsTest, Word2003KeepsTheOnlyFrameWhenThereIsNoNextOne) {
  QWidget lone;
  QWidget* only = Marked(&lone, "_WwF");
  QWidget* found = nullptr;
  EXPECT_TRUE(TMSWordHelper::GetWordEditorParentWindowHandle(&lone, MockApp(QStringLiteral("11.0")), found));
  EXPECT_EQ(found, only);
}

TEST_F(WordWindowsTest, ForegroundFollowsTheActiveWindow) {
  QWidget other;
  frame.show();
  other.show();
  QApplication::setActiveWindow(&frame);
  ASSERT_TRUE(qntest::WaitUntil([&] { return QApplication::activeWindow() == &frame; }));
  EXPECT_TRUE(TMSWordHelper::IsWordWindowForeground());
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(qntest::WaitUntil([&] { return QApplication::activeWindow() == &other; }));
  EXPECT_FALSE(TMSWordHelper::IsWordWindowForeground());
}

}  // namespace
