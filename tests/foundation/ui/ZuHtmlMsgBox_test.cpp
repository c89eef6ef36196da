/*
 * Exercises the HTML message box both directly, through Prepare and its public widgets, and as a
 * modal call through ShowHtmlMsgBox. Copying goes through the clipboard seam, where the fixture
 * installs a recorder whose list of texts shows how often and what was copied. The other tests
 * cover the title, icon, style sheet, link callback and button results.
 */
#include <gtest/gtest.h>

#include "ModalResults.h"
#include "UiTestHelpers.h"
#include "ZuHtmlMsgBoxU.h"
#include "shell/Clipboard.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

#include <memory>

namespace {

class HtmlMsgBoxTest : public ::testing::Test {
protected:
  // SetClipboard returns the clipboard it replaces. It is kept and put back in TearDown, so that
  // later tests do not write into this recorder.
  void SetUp() override { FOld = qn::SetClipboard(FClipboard); }
  void TearDown() override { qn::SetClipboard(FOld); }
  std::shared_ptr<qn::TRecordingClipboard> FClipboard = std::make_shared<qn::TRecordingClipboard>();
  std::shared_ptr<qn::IClipboard> FOld;
};

const QString kMessage = "<p>Saved to <a href=\"/tmp/x\">x</a>\r\n<b>done</b>\tnow</p>";

TEST_F(HtmlMsgBoxTest, CopyKeysCopyTheMarkup) {
  TfrmZuHtmlMsgBox box;
  box.Prepare(kMessage, ntSuccess, "Backup", {}, true, {});
  box.show();
  // Line breaks are removed, tabs kept; the markup is copied as given.
  const QString expected = "<p>Saved to <a href=\"/tmp/x\">x</a><b>done</b>\tnow</p>";
  EXPECT_EQ(box.HtmlMessage(), expected);

  // Ctrl+Shift+C is tried first, while the recorder is still empty, so a wrongly accepted copy
  // would show at once.
  qntest::PressKey(box.pnlMsg, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(FClipboard->Texts().isEmpty());
  qntest::PressKey(box.pnlMsg, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(FClipboard->Texts(), QStringList({expected}));
  qntest::PressKey(box.btnOK, Qt::Key_C, Qt::ControlModifier);  // reaches the form
  EXPECT_EQ(FClipboard->Texts().size(), 2);
  box.pmiCopyMessage->trigger();
  EXPECT_EQ(FClipboard->Texts().size(), 3);
  EXPECT_EQ(FClipboard->Text(), expected);
}

TEST_F(HtmlMsgBoxTest, TitleIconCssAndLinks) {
  TfrmZuHtmlMsgBox box;
  EXPECT_EQ(box.windowTitle(), "Attention");
  EXPECT_EQ(box.HtmlMessage(), "Your message text here.");
  QStringList clicked;
  // An empty title keeps the default one. With the flag true the given CSS is appended after the
  // built-in link rule; with false, as in the second box below, it replaces that rule.
  box.Prepare(kMessage, ntWarning, "", "b { color: #123456; }", true, [&](const QString& u) { clicked << u; });
  EXPECT_EQ(box.windowTitle(), "Attention");
  EXPECT_EQ(box.ShownIconIndex(), 3);
  EXPECT_FALSE(box.imgShowIcon->pixmap().isNull());
  EXPECT_EQ(box.StyleSheetText(), "a {\r\n  color: #0088cc;\r\n}\r\nb { color: #123456; }");
  EXPECT_TRUE(box.pnlMsg->toHtml().contains("#123456"));
  emit box.pnlMsg->anchorClicked(QUrl("/tmp/x"));
  EXPECT_EQ(clicked, QStringList({"/tmp/x"}));

  TfrmZuHtmlMsgBox replaced;
  replaced.Prepare("m", ntError, "Oops", "p { margin: 0 }", false, {});
  EXPECT_EQ(replaced.StyleSheetText(), "p { margin: 0 }");
  EXPECT_EQ(replaced.windowTitle(), "Oops");
}

TEST_F(HtmlMsgBoxTest, ShowHtmlMsgBoxReturnsTheButton) {
  for (const auto& [button, result] : {std::pair{"btnOK", mrOk}, std::pair{"btnCancel", mrCancel}}) {
    const QString name = QString::fromUtf8(button);
    // The click has to be registered before the call, since ShowHtmlMsgBox returns only once the
    // box is closed.
    qntest::WhenModalOf<TfrmZuHtmlMsgBox>([name](TfrmZuHtmlMsgBox* box) {
      box->findChild<QPushButton*>(name)->click();
    });
    EXPECT_EQ(ShowHtmlMsgBox(nullptr, "<b>Hi</b>", ntInfo, "T", {}, true, false, {}, 400), result) << button;
  }
}

}  // namespace
