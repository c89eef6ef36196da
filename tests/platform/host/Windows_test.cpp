// The host as Word's window host: window classes the foundation's lookups
// find, the clipboard, the foreground, zoom, and Word's selection shown in
// the editor without an echo back to Word.
#include "HostFixture.h"

#include "DocumentView.h"
#include "TobrinUtilsUi.h"
#include "WindowHost.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextCursor>

namespace hosttest {
namespace {

using WindowsTest = HostFixture;

TEST_F(WindowsTest, TheFoundationsLookupFindsWordsWindowsByClass) {
  Start();
  host::FrameWindow* f = Frame();
  EXPECT_EQ(TZuHelperUi::FindChildWindow(f, "_WwF", nullptr, true), f->DocumentFrame());
  EXPECT_EQ(TZuHelperUi::FindChildWindow(f, "_WwG", nullptr, true), f->Editor());
  EXPECT_EQ(Site().FrameOf(Doc()->ActiveWindow()), f);
  EXPECT_EQ(addin::ApplicationWindow(), f);  // dialogs' parent follows the active frame
  App()->Documents()->Add();
  Drain();
  EXPECT_EQ(addin::ApplicationWindow(), Frame(1));
}

TEST_F(WindowsTest, CopiedTextGoesToTheClipboardAsTextAndAsADocument) {
  Start();
  Site().WindowHost()->setClipboard("copied", "PK-docx-bytes");
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text(), "copied");
  EXPECT_EQ(data->data("application/vnd.openxmlformats-officedocument.wordprocessingml.document"), "PK-docx-bytes");
}

TEST_F(WindowsTest, TheActiveFrameIsTheForeground) {
  Start();
  ASSERT_TRUE(ActivateFrame(Frame()));
  EXPECT_TRUE(Site().WindowHost()->isForeground());
}

TEST_F(WindowsTest, WordsSelectionShowsInTheEditorWithoutAnEcho) {
  Start();
  Doc()->ActiveWindow()->Selection()->TypeText("Hello world");
  Drain();
  ClearTrace();
  Doc()->ActiveWindow()->Selection()->SetRange(2, 7);
  Drain();
  const QTextCursor c = Frame()->Editor()->textCursor();
  EXPECT_EQ(c.selectionStart(), 2);
  EXPECT_EQ(c.selectionEnd(), 7);
  EXPECT_EQ(AddinTrace(), QStringList{"WindowSelectionChange 2 7"});  // the API's own event only
}

TEST_F(WindowsTest, ZoomFollowsTheView) {
  Start();
  host::DocumentView* ed = Frame()->Editor();
  const qreal before = ed->document()->defaultFont().pointSizeF();
  Doc()->ActiveWindow()->View()->Zoom()->SetPercentage(200);
  EXPECT_NEAR(ed->document()->defaultFont().pointSizeF(), 2 * before, 1.0);
}

}  // namespace
}  // namespace hosttest
