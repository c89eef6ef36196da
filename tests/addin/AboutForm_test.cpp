/*
 * Checks the about window's texts, copying, links and splash mode, and the mail for beta feedback.
 * The fixture provides the application object and a recording launcher, so a click on a link shows
 * up as a recorded call that the test can compare.
 */
#include "AboutFormU.h"
#include "AddinTestSupport.h"
#include "QnAppU.h"
#include "QnLinkLabel.h"
#include "shell/Clipboard.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using addintest::AddinTest;

TEST_F(AddinTest, AboutShowsTheProductsIdentity) {
  TfrmAbout form;
  EXPECT_EQ(form.lblProductName->text(), "Quillnest");
  EXPECT_EQ(form.lblVersion->text(), QnApp()->GetAppVerString());
  EXPECT_FALSE(form.lblSlogan->text().isEmpty());
  EXPECT_TRUE(form.lblNotice->text().contains(QString::number(QDate::currentDate().year())));
  // A percent sign left in the notice would mean that a placeholder was not filled in.
  EXPECT_FALSE(form.lblNotice->text().contains('%'));
  EXPECT_EQ(form.lblSupportEmail->text(), "support@quillnest.com");
  EXPECT_EQ(form.lblWebSite->text(), "https://www.quillnest.com/");
  EXPECT_EQ(form.lblTrademark->text(), "Microsoft and Microsoft Word are registered trademarks of Microsoft Corp.");
  EXPECT_EQ(form.btnClose->text(), "&Close");
  // These captions are searched by text among all child labels, so the test does not depend on
  // member names for them.
  QStringList captions;
  for (QLabel* l : form.findChildren<QLabel*>()) captions << l->text();
  EXPECT_TRUE(captions.contains("Support Email:"));
  EXPECT_TRUE(captions.contains("Website:"));
}

TEST_F(AddinTest, DoubleClickOnTheVersionCopiesIt) {
  auto clipboard = std::make_shared<qn::TRecordingClipboard>();
  // The clipboard is replaced for the whole process, so the previous one must go back at the end;
  // the check before that is an EXPECT, which does not leave the test early.
  auto previous = qn::SetClipboard(clipboard);
  TfrmAbout form;
  form.show();
  QTest::mouseDClick(form.lblVersion, Qt::LeftButton);
  EXPECT_EQ(clipboard->Texts(), QStringList({QnApp()->GetAppVerString()}));
  qn::SetClipboard(previous);
}

TEST_F(AddinTest, LinksMailSupportAndOpenTheSites) {
  TfrmAbout form;
  form.show();
  QTest::mouseClick(form.lblSupportEmail, Qt::LeftButton);
  QTest::mouseClick(form.lblWebSite, Qt::LeftButton);
  QTest::mouseClick(form.lblOtherProduct, Qt::LeftButton);
  const auto calls = Launcher->Calls();
  // The calls are in the order of the clicks. The size is asserted first because the lines below
  // index up to 2.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].Kind, "mail");
  EXPECT_EQ(calls[0].Args.value(0), "support@quillnest.com");
  EXPECT_EQ(calls[0].Args.value(1), "Quillnest: a question for support");
  EXPECT_EQ(calls[1].Kind, "open");
  EXPECT_EQ(calls[1].Args, QStringList({"https://www.quillnest.com/"}));
  EXPECT_EQ(calls[2].Kind, "open");
}

TEST_F(AddinTest, F1WithoutAHelpFileAndSplashMode) {
  TfrmAbout form;
  form.show();
  QTest::keyClick(&form, Qt::Key_F1);
  EXPECT_TRUE(form.isVisible()) << "no help file: nothing happens";
  EXPECT_TRUE(Launcher->Calls().empty());
  EXPECT_TRUE(form.btnClose->isVisibleTo(&form));
  form.RunAsSplashScreen();
  // isVisibleTo asks whether the button would show if the form did, so the answer does not depend
  // on the form being on screen.
  EXPECT_FALSE(form.btnClose->isVisibleTo(&form));
}

TEST_F(AddinTest, BetaFeedbackMailHasItsOwnTexts) {
  QnApp()->SendBetaVersionFeedBackEmailToSupport();
  const auto calls = Launcher->Calls();
  ASSERT_EQ(calls.size(), 1u);
  // Argument 1 is the subject, as in the support mail above; this one must differ from it.
  EXPECT_EQ(calls[0].Args.value(1), "Quillnest beta: feedback");
}
