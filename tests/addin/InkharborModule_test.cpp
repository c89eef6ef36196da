// The add-in module's life over RecordingSite: creation, initialisation in
// Word, finalisation, destruction, under the registration tool and not.
#include "InkharborTestSupport.h"

#include "GlobalModule.h"
#include "HostSite.h"
#include "ImagesModuleU.h"
#include "QnAppU.h"
#include "QnUserDataU.h"
#include "SysUtilsU.h"
#include "ZuMenuOwnerDrawU.h"
#include "registry/Registry.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QWidget>

using namespace addintest;
using qn::TExecutionState;
using qn::TExecutionStateFlag;

namespace {
const TExecutionState cAwake = TExecutionStateFlag::esContinuous | TExecutionStateFlag::esSystemRequired |
                               TExecutionStateFlag::esAwayModeRequired;
bool IsModuleTheHost(TAddInModule& m) {
  return IsHostAppInstalled() && HostApp().get() == static_cast<IHostApp*>(&m);
}
}  // namespace

TEST_F(InkharborTest, UnderTheRegistrationToolOnlyTheHostReferenceIsPublished) {
  inkharbor::SetRegistering(true);
  QWidget before;
  addin::SetApplicationWindow(&before);
  Create();
  EXPECT_TRUE(IsModuleTheHost(Module()));
  EXPECT_EQ(dmImages(), nullptr);
  EXPECT_EQ(dmGlobal(), nullptr);
  EXPECT_FALSE(QnAppExists());
  EXPECT_TRUE(execState->Requests().empty());

  ASSERT_EQ(Connect(), com::S_OK);
  EXPECT_EQ(TAddInModule::Instance(), nullptr);
  QWidget other;
  addin::SetApplicationWindow(&other);
  Disconnect();
  // Finalisation did nothing either: the window stays the host's.
  EXPECT_EQ(addin::ApplicationWindow(), &other);
  EXPECT_TRUE(execState->Requests().empty());
  Release();
  EXPECT_FALSE(IsHostAppInstalled());
  EXPECT_TRUE(reports.empty());
  addin::SetApplicationWindow(nullptr);
}

namespace {
// The data modules that exist now, in their creation order.
QString DataModulesNow() {
  QStringList made;
  if (dmImages()) made << QStringLiteral("TdmImages");
  if (dmGlobal()) made << QStringLiteral("TdmGlobal");
  return made.join(QLatin1Char(','));
}

// Notes, for every object given a parent, which data modules existed then.
class TChildWatch : public QObject {
public:
  std::vector<std::pair<const QObject*, QString>> Added;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::ChildAdded)
      Added.emplace_back(static_cast<QChildEvent*>(e)->child(), DataModulesNow());
    return false;
  }
};
}  // namespace

// TdmImages first, then TdmGlobal (whose application object needs the
// images), then TdmMenuOwnerDraw: the application object is made while only
// the images exist besides the global module, and the owner-drawn menus once
// both exist.
TEST_F(InkharborTest, TheDataModulesAreCreatedInOrder) {
  QString atApplicationObject = QStringLiteral("not made");
  TQnAppRegistrations previous = SetQnAppRegistrations({});
  TQnAppRegistrations watching = previous;
  watching.RegisterTabWindowClasses = [&atApplicationObject, previous] {
    atApplicationObject = DataModulesNow();
    if (previous.RegisterTabWindowClasses) previous.RegisterTabWindowClasses();
  };
  SetQnAppRegistrations(watching);
  TChildWatch watch;
  qApp->installEventFilter(&watch);
  Create();
  qApp->removeEventFilter(&watch);
  SetQnAppRegistrations(previous);

  EXPECT_EQ(atApplicationObject, QStringLiteral("TdmImages,TdmGlobal"));
  auto* menus = Module().findChild<TdmMenuOwnerDraw*>();
  ASSERT_NE(menus, nullptr);
  const auto at = std::find_if(watch.Added.begin(), watch.Added.end(),
                               [menus](const auto& added) { return added.first == menus; });
  ASSERT_NE(at, watch.Added.end());
  EXPECT_EQ(at->second, QStringLiteral("TdmImages,TdmGlobal"));
  EXPECT_TRUE(reports.empty());
}

TEST_F(InkharborTest, TheModuleLivesThroughCreationInitialisationFinalisationAndDestruction) {
  QWidget before;
  addin::SetApplicationWindow(&before);
  Create();
  EXPECT_TRUE(IsModuleTheHost(Module()));
  ASSERT_NE(dmImages(), nullptr);
  ASSERT_NE(dmGlobal(), nullptr);
  EXPECT_TRUE(QnAppExists());  // made by the global data module, after the images
  EXPECT_TRUE(Module().AddInEnabled);
  EXPECT_EQ(execState->Current(), cAwake);

  ASSERT_EQ(Connect(), com::S_OK);
  EXPECT_EQ(TAddInModule::Instance(), &Module());
  // The host moves the application window to its active frame meanwhile.
  QWidget frame;
  addin::SetApplicationWindow(&frame);

  Disconnect();
  EXPECT_EQ(addin::ApplicationWindow(), &before);
  EXPECT_EQ(execState->Current(), TExecutionState(TExecutionStateFlag::esContinuous));
  EXPECT_EQ(TAddInModule::Instance(), nullptr);

  Release();
  EXPECT_FALSE(IsHostAppInstalled());
  EXPECT_EQ(dmImages(), nullptr);
  EXPECT_EQ(dmGlobal(), nullptr);
  EXPECT_TRUE(reports.empty()) << reports.front().Message.toStdString();
  addin::SetApplicationWindow(nullptr);
}

TEST_F(InkharborTest, WithoutAwayModeTheSystemIsStillKeptAwake) {
  execState = std::make_shared<qn::TRecordedExecutionState>(false);
  qn::SetExecutionStateService(execState);
  Create();
  EXPECT_EQ(execState->Current(), TExecutionStateFlag::esContinuous | TExecutionStateFlag::esSystemRequired);
}

TEST_F(InkharborTest, TheOptionSwitchesTheAddInOffAtInitialisation) {
  Create();
  QnApp()->GetUserData()->SaveBoolOption(QStringLiteral("QNAddinEnabled"), false);
  ASSERT_EQ(Connect(), com::S_OK);
  EXPECT_FALSE(Module().AddInEnabled);
}

TEST_F(InkharborTest, AnExceptionInACreationStepIsReportedNotThrown) {
  inkharbor::SetSqliteBinder([] { throw Exception(QStringLiteral("Cannot load libnothing.so")); });
  Create();
  ASSERT_NE(connection, nullptr);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].Message, QStringLiteral("Cannot load libnothing.so"));
  // The host reference was published before; the later steps did not run.
  EXPECT_TRUE(IsModuleTheHost(Module()));
  EXPECT_EQ(dmImages(), nullptr);
  // Word still connects the module.
  EXPECT_EQ(Connect(), com::S_OK);
}

struct PaneStateCase {
  const char* name;
  std::function<void(qn::TRegistry&)> store;  // nullptr: no key
  int expected;
};

class PaneStateReader : public InkharborTest, public ::testing::WithParamInterface<PaneStateCase> {};

TEST_P(PaneStateReader, ReadsTheStoredStateAsAByte) {
  const PaneStateCase& c = GetParam();
  if (c.store) {
    qn::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Microsoft\\Office\\Word\\Addins\\Inkharbor.CoInkharbor\\ADXWDForm"),
                            true));
    c.store(reg);
  }
  EXPECT_EQ(int(inkharbor::ReadPaneState(0)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PaneStateReader,
    ::testing::Values(PaneStateCase{"NoKey", nullptr, 0},
                      PaneStateCase{"Value", [](qn::TRegistry& r) { r.WriteInteger("Left_State", 2); }, 2},
                      PaneStateCase{"OtherPositionOnly", [](qn::TRegistry& r) { r.WriteInteger("Top_State", 1); }, 255},
                      PaneStateCase{"Text", [](qn::TRegistry& r) { r.WriteString("Left_State", "x"); }, 255}),
    [](const auto& info) { return std::string(info.param.name); });
