/*
 * Checks what happens when the single application object is made and freed: the registrations it
 * runs, the services it offers to the model, and the busy cursor and hint font it manages. QnApp()
 * makes the object on first use and runs the registrations then, tab kinds before importers. Each
 * test therefore starts without an object and with recording routines in place, and the previous
 * routines are put back at the end.
 */
#include "AddinTestSupport.h"
#include "GlobalModule.h"
#include "QnAppServicesU.h"
#include "QnAppU.h"
#include "QnDocImporterClassListU.h"

#include <QGuiApplication>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// The hand-over replaced by recording routines for one test.
class QnAppRegistrationTest : public ::testing::Test {
protected:
  void SetUp() override {
    // An object left from before has already run its registrations, so it must go for the next
    // QnApp() to run the recording ones.
    FreeQnApp();
    FPrevious = SetQnAppRegistrations({[this] { Log << "tabs"; }, [this] { Log << "importers"; }});
  }
  void TearDown() override {
    FreeQnApp();
    // The recording routines capture this fixture, so they must not stay registered after it is
    // destroyed.
    SetQnAppRegistrations(FPrevious);
  }
  QStringList Log;
  TQnAppRegistrations FPrevious;
};

}  // namespace

TEST_F(QnAppRegistrationTest, TabKindsThenImportersOnceWhenTheObjectIsMade) {
  EXPECT_FALSE(QnAppExists());
  TQnApp* app = QnApp();
  EXPECT_EQ(Log, QStringList({"tabs", "importers"}));
  EXPECT_EQ(QnApp(), app);
  EXPECT_EQ(Log.size(), 2) << "the same object, not registered again";
}

TEST_F(QnAppRegistrationTest, MakingTheGlobalModuleMakesTheApplicationObject) {
  {
    TdmGlobal global;
    EXPECT_TRUE(QnAppExists());
    EXPECT_EQ(Log, QStringList({"tabs", "importers"}));
    EXPECT_EQ(dmGlobal(), &global);
  }
  // The module's destructor clears the global pointer, so it does not point at the dead local
  // object.
  EXPECT_EQ(dmGlobal(), nullptr);
}

TEST_F(QnAppRegistrationTest, EmptyHandOverIsSkipped) {
  SetQnAppRegistrations({});
  EXPECT_NO_THROW(QnApp());
}

TEST_F(QnAppRegistrationTest, WithoutAHandOverTheWordServicesImportersAreRegistered) {
  SetQnAppRegistrations(FPrevious);  // what the layer starts with
  // Emptied so that the importers found below can only come from the registration that QnApp()
  // runs next.
  TQnDocImporterClassList::FreeInstance();
  QnApp();
  const TQnImportOptions options;
  const TQnDocImporterClass* text = TQnDocImporterClassList::Instance().GetImporterClass("notes.md", options);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Name, QStringLiteral("TTextFileImporter"));
  // No importer is specific to .png, so the lookup falls through to the one that does not convert,
  // and the result is not null.
  const TQnDocImporterClass* any = TQnDocImporterClassList::Instance().GetImporterClass("photo.png", options);
  ASSERT_NE(any, nullptr);
  EXPECT_EQ(any->Name, QStringLiteral("TNoConversionImporter"));
  TQnDocImporterClassList::FreeInstance();
}

TEST_F(QnAppRegistrationTest, TheObjectServesTheModelWhileItLives) {
  TQnApp* app = QnApp();
  EXPECT_EQ(QnAppServices().get(), static_cast<IQnAppServices*>(app));
  FreeQnApp();
  EXPECT_NE(QnAppServices().get(), nullptr) << "the model's default answers again";
  EXPECT_NE(QnAppServices().get(), static_cast<IQnAppServices*>(app));
}

TEST_F(QnAppRegistrationTest, BusyNestsAndUnBusyNeverGoesBelowZero) {
  TQnApp* app = QnApp();
  app->Busy();
  app->Busy();
  // Two Busy() calls need two UnBusy() calls: after this one the count is 1 and the cursor stays.
  app->UnBusy();
  EXPECT_NE(QGuiApplication::overrideCursor(), nullptr) << "still busy";
  app->UnBusy();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // One call more than Busy() was called; it must have no effect.
  app->UnBusy();
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(QnAppRegistrationTest, HintFontFromStartUpIsPutBack) {
  const QFont original = QToolTip::font();
  TdmGlobal global;  // remembers the hint font
  QFont changed = original;
  // Picks a family that differs from the present one, whichever that is, so that the restore has
  // something to undo.
  changed.setFamily(original.family() == "Serif" ? "Sans" : "Serif");
  QToolTip::setFont(changed);
  ASSERT_NE(QToolTip::font().family(), original.family());
  QnApp()->RestoreDefaultHintFont();
  EXPECT_EQ(QToolTip::font().family(), original.family());
  // The tool tip font is shared by the whole process, and only the family was compared, so the
  // complete font is put back for later tests.
  QToolTip::setFont(original);
}
