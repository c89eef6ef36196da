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
#include <QPointer>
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

// A listener that looks at the frame while it is told of the closing.
struct ClosingWatch : addin::ISiteListener {
  host::HostSite* site = nullptr;
  QStringList seen;
  void WindowCreated(const word::WindowPtr& w) override {
    seen << QString("created %1 frame=%2").arg(w->Document()->Name()).arg(site->FrameOf(w) != nullptr);
  }
  void WindowClosing(const word::WindowPtr& w) override {
    QWidget* f = site->FrameOf(w);
    seen << QString("closing %1 frame=%2 visible=%3").arg(w->Document()->Name()).arg(f != nullptr).arg(f && f->isVisible());
  }
  void WindowActivated(const word::WindowPtr&) override {}
};

TEST_F(WindowsTest, AFrameIsToldOfBeforeItShowsAndGoesOnlyAfterItsClosingWasTold) {
  Start();
  ClosingWatch watch;
  watch.site = &Site();
  Site().AddListener(&watch);
  auto doc = App()->Documents()->Add();
  QPointer<QWidget> frame = Site().FrameOf(doc->ActiveWindow());
  ASSERT_TRUE(frame);
  doc->Close();
  EXPECT_TRUE(frame);  // still there: deleted on a later pass
  Drain();
  EXPECT_FALSE(frame);
  EXPECT_EQ(watch.seen, (QStringList{"created Document2 frame=1", "closing Document2 frame=1 visible=1"}));
  Site().RemoveListener(&watch);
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
