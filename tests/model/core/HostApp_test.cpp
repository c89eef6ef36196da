/*
 * Checks how the one installed host application is set, asked and released, and what the model
 * gets from it. A fake host stands in for Word: it keeps a real listener list and a
 * screen-updating flag, and the tests raise Word events on it by hand. The fixture installs a host
 * and puts the previous one back, so that no test leaks its host into the next. The last group
 * tests the choice between copying and converting a file, with a converter made of lambdas that
 * only record their calls.
 */
#include "HostAppInterfaceU.h"

#include "QnAppServicesU.h"
#include "QnGlobalU.h"
#include "QnStubHostApp.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A Word editor tab as the host sees it: it records what it was told.
class TRecordingListener : public IMSWordEventObserver {
public:
  // One word per call, in the order received, so a test can check both the number and the order of
  // notifications.
  QStringList Calls;
  void OnBeforeWordDocumentClose(const word::DocumentPtr&, bool, bool&) override { Calls << "close"; }
  void OnWordDocumentOpened(const word::DocumentPtr&) override { Calls << "opened"; }
  void OnWordQuit() override { Calls << "quit"; }
  void OnWordWindowActivated(const word::DocumentPtr&, const word::WindowPtr&) override { Calls << "activated"; }
  void OnBeforeWordDocumentSave(const word::DocumentPtr&, bool) override { Calls << "save"; }
  void OnWordSelectionChanged(const word::SelectionPtr&) override { Calls << "selection"; }
};

// A host without Word: a listener list, a screen-updating flag and a
// chosen default extension.
class TFakeHost : public TQnStubHostApp {
public:
  explicit TFakeHost(QString aMainExt = QStringLiteral(".docx")) : FMainExt(std::move(aMainExt)) {}
  TMSWordEventListenerList Listeners;
  bool ScreenUpdating = true;

  void AddWordEventListener(const IMSWordEventObserverPtr& aListener) override { Listeners.Add(aListener); }
  void RemoveWordEventListener(const IMSWordEventObserverPtr& aListener) override { Listeners.Remove(aListener); }
  void SetScreenUpdating(bool aValue) override { ScreenUpdating = aValue; }
  bool GetScreenUpdating() override { return ScreenUpdating; }
  bool CopyOrConvertFile(const QString& aSrc, const QString& aTarget) override {
    // An empty converter means there is no Word to ask: files with the same extension are copied,
    // and other pairs fail.
    return QnCopyOrConvertFile(aSrc, aTarget, {});
  }
  // The stored extension starts with its dot, so mid(1) drops it: ".docx" becomes "docx".
  QString GetMainDocExt(bool aIncludeDot) override { return aIncludeDot ? FMainExt : FMainExt.mid(1); }

  // What the add-in module does with a Word event.
  void RaiseDocumentOpened() {
    // The document is null because the recording listener never looks at it.
    Listeners.ForEach([](IMSWordEventObserver& l) { l.OnWordDocumentOpened(nullptr); });
  }

private:
  QString FMainExt;
};

// Installs a host for one test and restores the previous one.
class HostAppTest : public ::testing::Test {
protected:
  // Call this once per test. A second call would overwrite FPrevious with the test's own host, and
  // TearDown would then restore the wrong one.
  void Install(IHostAppPtr aHost) { FPrevious = SetHostApp(std::move(aHost)); }
  void TearDown() override { SetHostApp(FPrevious); }
  IHostAppPtr FPrevious;
};

TEST_F(HostAppTest, AskingWithoutAHostRaisesAClearError) {
  Install(nullptr);
  EXPECT_FALSE(IsHostAppInstalled());
  EXPECT_THROW(HostApp(), EHostAppNotAvailable);
  // Building the working file name needs the host's extension, so the same error comes through
  // from there.
  EXPECT_THROW(PrjFileNameToWorkingDocFileName(QStringLiteral("/b/Saga.qnprj")), EHostAppNotAvailable);
}

TEST_F(HostAppTest, TheInstalledHostIsReturnedUntilTheGlobalsStop) {
  auto host = std::make_shared<TFakeHost>();
  // The globals must be running before the host is installed, because the test is about their stop
  // releasing it.
  QnGlobalInit();
  Install(host);
  EXPECT_EQ(HostApp(), host);
  EXPECT_EQ(SetHostApp(host), host) << "the previous host is handed back";
  QnGlobalFinalize();
  EXPECT_FALSE(IsHostAppInstalled()) << "the globals' stop releases the host";
}

TEST_F(HostAppTest, TheWorkingDocumentTakesTheHostsExtension) {
  Install(std::make_shared<TFakeHost>(QStringLiteral(".doc")));
  // The name is the project's base name, a fixed suffix and the host's extension, in the project's
  // folder.
  EXPECT_EQ(PrjFileNameToWorkingDocFileName(QStringLiteral("/b/Saga.qnprj")), "/b/Saga_QNTempWorking.doc");
}

TEST_F(HostAppTest, TheModelAsksTheHostForTheMainExtension) {
  Install(std::make_shared<TFakeHost>(QStringLiteral(".doc")));
  EXPECT_EQ(QnAppServices()->GetMainDocExt(true), ".doc");
  EXPECT_EQ(QnAppServices()->GetMainDocExt(false), "doc");
  EXPECT_TRUE(QnAppServices()->IsNativeExt(QStringLiteral(".DOC"))) << "compared in lower case";
  EXPECT_FALSE(QnAppServices()->IsNativeExt(QStringLiteral(".docx")));
  // Calls SetHostApp directly instead of Install, so that FPrevious still holds the host from
  // before the test.
  SetHostApp(nullptr);
  EXPECT_EQ(QnAppServices()->GetMainDocExt(true), ".docx") << "the default without a host";
}

TEST_F(HostAppTest, ScreenUpdatingIsOnAgainAfterAPauseEvenWhenTheWorkFails) {
  auto host = std::make_shared<TFakeHost>();
  Install(host);
  {
    // The pause turns updating off when it is made and on again when its scope ends. The second
    // block leaves its scope through an exception, where only the destructor can do this.
    TQnScreenUpdatingPause pause;
    EXPECT_FALSE(host->ScreenUpdating);
  }
  EXPECT_TRUE(host->ScreenUpdating);
  try {
    TQnScreenUpdatingPause pause;
    throw EAbort(QStringLiteral("import failed"));
  } catch (const EAbort&) {
  }
  EXPECT_TRUE(host->ScreenUpdating);
}

TEST_F(HostAppTest, AListenerIsToldOnceUntilItIsRemoved) {
  auto host = std::make_shared<TFakeHost>();
  Install(host);
  auto tab = std::make_shared<TRecordingListener>();
  auto other = std::make_shared<TRecordingListener>();
  HostApp()->AddWordEventListener(tab);
  HostApp()->AddWordEventListener(tab);
  HostApp()->AddWordEventListener(nullptr);
  HostApp()->AddWordEventListener(other);
  // Four adds give two entries: the repeated tab and the null are ignored.
  EXPECT_EQ(host->Listeners.Count(), 2);

  host->RaiseDocumentOpened();
  EXPECT_EQ(tab->Calls, QStringList{"opened"});

  HostApp()->RemoveWordEventListener(tab);
  // Removing a listener that is already gone, or null, changes nothing; other stays registered and
  // hears the second event too.
  HostApp()->RemoveWordEventListener(tab);
  HostApp()->RemoveWordEventListener(nullptr);
  host->RaiseDocumentOpened();
  EXPECT_EQ(tab->Calls, QStringList{"opened"}) << "nothing after removal";
  EXPECT_EQ(other->Calls, (QStringList{"opened", "opened"}));
}

TEST_F(HostAppTest, AListenerMayRemoveItselfWhileItIsTold) {
  TMSWordEventListenerList list;
  class TSelfRemoving : public TRecordingListener {
  public:
    TMSWordEventListenerList* List = nullptr;
    // A weak pointer, since a shared one to itself would keep the object alive for good. It is set
    // after construction, when the shared pointer exists.
    std::weak_ptr<IMSWordEventObserver> Self;
    void OnWordQuit() override {
      TRecordingListener::OnWordQuit();
      // This changes the list in the middle of ForEach. The walk must neither skip the next
      // listener nor use an entry that has been removed.
      List->Remove(Self.lock());
    }
  };
  auto first = std::make_shared<TSelfRemoving>();
  first->List = &list;
  first->Self = first;
  auto second = std::make_shared<TRecordingListener>();
  list.Add(first);
  list.Add(second);
  list.ForEach([](IMSWordEventObserver& l) { l.OnWordQuit(); });
  EXPECT_EQ(first->Calls, QStringList{"quit"});
  EXPECT_EQ(second->Calls, QStringList{"quit"}) << "the others are still told";
  EXPECT_EQ(list.Count(), 1);
}

class CopyOrConvertTest : public ::testing::Test {
protected:
  QTemporaryDir FDir;
  QString Path(const QString& aName) const { return FDir.filePath(aName); }
  QStringList Converted;
  // Builds a converter from three answers: can open the source, can save the target, and the
  // outcome of the conversion. The last lambda writes to Converted through this, so the converter
  // must not outlive the fixture.
  TQnWordFileConverter Word(bool aCanOpen, bool aCanSave, bool aResult) {
    return {[aCanOpen](const QString&) { return aCanOpen; }, [aCanSave](const QString&) { return aCanSave; },
            [this, aResult](const QString& s, const QString& t, const QString& ext) {
              Converted << ExtractFileName(s) + QStringLiteral(">") + ExtractFileName(t) + QStringLiteral(" ") + ext;
              return aResult;
            }};
  }
};

TEST_F(CopyOrConvertTest, TheSameExtensionIsCopiedAndTheResultIsTheCopys) {
  qntest::WriteFile(Path(QStringLiteral("a.docx")), "source");
  // The extensions differ only in case, which counts as the same type. The converter would accept
  // the files, yet it is not called.
  EXPECT_TRUE(QnCopyOrConvertFile(Path(QStringLiteral("a.docx")), Path(QStringLiteral("b.DOCX")), Word(true, true, true)));
  EXPECT_EQ(qntest::ReadFile(Path(QStringLiteral("b.DOCX"))), "source");

  qntest::WriteFile(Path(QStringLiteral("c.docx")), "existing");
  EXPECT_FALSE(QnCopyOrConvertFile(Path(QStringLiteral("a.docx")), Path(QStringLiteral("c.docx")), Word(true, true, true)))
      << "a failed copy is reported as such";
  EXPECT_EQ(qntest::ReadFile(Path(QStringLiteral("c.docx"))), "existing") << "never overwritten";
  // A missing source fails in the copy itself, so no converter is needed to see it.
  EXPECT_FALSE(QnCopyOrConvertFile(Path(QStringLiteral("missing.docx")), Path(QStringLiteral("d.docx")), {}));
  EXPECT_TRUE(Converted.isEmpty()) << "a copy never asks Word";
}

TEST_F(CopyOrConvertTest, OtherExtensionsAreConvertedOnlyWhenWordCanDoBoth) {
  // A conversion that runs and fails returns false but still counts as one call; a refusal to open
  // or to save stops before the call, so its count is 0.
  const struct {
    bool canOpen, canSave, result, expected;
    int conversions;
  } cases[] = {
      {true, true, true, true, 1},
      {true, true, false, false, 1},
      {false, true, true, false, 0},
      {true, false, true, false, 0},
  };
  for (const auto& c : cases) {
    Converted.clear();
    SCOPED_TRACE(testing::Message() << c.canOpen << c.canSave << c.result);
    // The source file is never created: the lambdas only record names, so the outcome depends on
    // the three answers alone.
    EXPECT_EQ(QnCopyOrConvertFile(Path(QStringLiteral("a.rtf")), Path(QStringLiteral("a.docx")),
                                  Word(c.canOpen, c.canSave, c.result)),
              c.expected);
    EXPECT_EQ(Converted.size(), c.conversions);
  }
  Converted.clear();
  QnCopyOrConvertFile(Path(QStringLiteral("a.rtf")), Path(QStringLiteral("a.docx")), Word(true, true, true));
  // The converter is given the target's extension, with its dot, as its third argument.
  EXPECT_EQ(Converted, QStringList{"a.rtf>a.docx .docx"});
  EXPECT_FALSE(QnCopyOrConvertFile(Path(QStringLiteral("a.rtf")), Path(QStringLiteral("a.docx")), {}))
      << "no Word, no conversion";
}

}  // namespace
