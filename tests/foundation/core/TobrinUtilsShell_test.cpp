#include "TobrinUtils.h"

#include "FoundationU.h"
#include "ZuScriptedMsgBoxPresenterU.h"
#include "shell/Clipboard.h"
#include "shell/Launcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>

#include <thread>

namespace {

QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// Notes what the clipboard held when each box was shown.
class TClipboardWatchingPresenter : public TScriptedMsgBoxPresenter {
public:
  explicit TClipboardWatchingPresenter(std::shared_ptr<qn::TRecordingClipboard> clipboard)
      : FClipboard(std::move(clipboard)) {}
  // The clipboard is read before the base class handles the request, so entry n of the list shows
  // its state at the moment box n appeared.
  int Present(const TMsgBoxRequest& request) override {
    ClipboardAtBox << FClipboard->Text();
    return TScriptedMsgBoxPresenter::Present(request);
  }
  QStringList ClipboardAtBox;

private:
  // Shared with the fixture and with the installed clipboard, so all three look at the same
  // recorded texts.
  std::shared_ptr<qn::TRecordingClipboard> FClipboard;
};

class TZuHelperShell : public ::testing::Test {
protected:
  // Each setter returns the object it replaces, which is kept for TearDown. The clipboard comes
  // first because the presenter needs it.
  void SetUp() override {
    FClipboard = std::make_shared<qn::TRecordingClipboard>();
    FPrevClipboard = qn::SetClipboard(FClipboard);
    FBoxes = std::make_shared<TClipboardWatchingPresenter>(FClipboard);
    FPrevPresenter = SetMsgBoxPresenter(FBoxes);
    FLauncher = std::make_shared<qn::TRecordingLauncher>();
    FPrevLauncher = qn::SetLauncher(FLauncher);
    // Boxes take their caption from the application name, so a test can compare against this text.
    QCoreApplication::setApplicationName(S("Quillnest"));
  }
  // Puts the earlier objects back in reverse order, so that later tests do not meet the recorders
  // of this one.
  void TearDown() override {
    qn::SetLauncher(FPrevLauncher);
    SetMsgBoxPresenter(FPrevPresenter);
    qn::SetClipboard(FPrevClipboard);
  }
  std::shared_ptr<qn::TRecordingClipboard> FClipboard;
  std::shared_ptr<qn::IClipboard> FPrevClipboard;
  std::shared_ptr<TClipboardWatchingPresenter> FBoxes;
  std::shared_ptr<IMsgBoxPresenter> FPrevPresenter;
  std::shared_ptr<qn::TRecordingLauncher> FLauncher;
  std::shared_ptr<qn::ILauncher> FPrevLauncher;
};

}  // namespace

TEST(TZuHelperGlobal, FoundationCreatesAndFreesTheInstance) {
  ASSERT_NE(ZuHelper, nullptr);  // the test main ran Foundation::Init
  EXPECT_EQ(ZuHelper->GenGUID().size(), 32);
}

// ---------------------------------------------------------------- message boxes

TEST_F(TZuHelperShell, YesNoCancelReturnsTheAnswerIds) {
  // Three answers for four calls: the last call finds none waiting and must act like Cancel.
  FBoxes->Answer({IDYES, IDNO, IDCANCEL});
  // The numbers are written out on purpose: comparing with IDYES would not notice if the constant
  // itself changed.
  EXPECT_EQ(TZuHelper::MsgBoxYesNoCancel(S("Save?")), 6);
  EXPECT_EQ(TZuHelper::MsgBoxYesNoCancel(S("Save?")), 7);
  EXPECT_EQ(TZuHelper::MsgBoxYesNoCancel(S("Save?")), 2);  // closed with the window's button
  EXPECT_EQ(TZuHelper::MsgBoxYesNoCancel(S("Save?")), 2);  // nobody there to answer
  // An ASSERT, because the next line reads the first entry and must not run on an empty list.
  ASSERT_EQ(FBoxes->ShownCount(), 4);
  const TMsgBoxRequest shown = FBoxes->Shown()[0].Request;
  EXPECT_EQ(shown.Options, MB_ICONQUESTION | MB_YESNOCANCEL);
  EXPECT_EQ(shown.Caption, S("Quillnest"));
  EXPECT_EQ(shown.Message, S("Save?"));
}

TEST_F(TZuHelperShell, BoxTable) {
  // The boxes without an answer are wrapped in lambdas that return true, so that one loop can run
  // the whole table. For the others Expected shows how the button pressed turns into true or
  // false.
  struct TCase {
    const char* Name;
    std::function<bool()> Ask;
    int Answer;
    int Options;
    bool Expected;
  };
  const QString m = S("m");
  const std::vector<TCase> cases = {
      {"MsgBox", [&] { TZuHelper::MsgBox(m); return true; }, IDOK, MB_ICONINFORMATION | MB_OK, true},
      {"MsgBoxErr", [&] { TZuHelper::MsgBoxErr(m); return true; }, IDOK, MB_ICONERROR | MB_OK, true},
      {"MsgBoxWarn", [&] { TZuHelper::MsgBoxWarn(m); return true; }, IDOK, MB_ICONWARNING | MB_OK, true},
      {"MsgBoxConfirm OK", [&] { return TZuHelper::MsgBoxConfirm(m); }, IDOK, MB_ICONWARNING | MB_OKCANCEL, true},
      {"MsgBoxConfirm Cancel", [&] { return TZuHelper::MsgBoxConfirm(m); }, IDCANCEL, MB_ICONWARNING | MB_OKCANCEL,
       false},
      {"MsgBoxOKCancel", [&] { return TZuHelper::MsgBoxOKCancel(m); }, IDOK, MB_ICONQUESTION | MB_OKCANCEL, true},
      {"MsgBoxYesOrNo Yes", [&] { return TZuHelper::MsgBoxYesOrNo(m); }, IDYES, MB_ICONQUESTION | MB_YESNO, true},
      {"MsgBoxYesOrNo No", [&] { return TZuHelper::MsgBoxYesOrNo(m); }, IDNO, MB_ICONQUESTION | MB_YESNO, false},
  };
  for (const TCase& c : cases) {
    // One answer is queued for each case, and each case shows one box, so nothing is left over for
    // the next.
    FBoxes->Answer({c.Answer});
    EXPECT_EQ(c.Ask(), c.Expected) << c.Name;
    EXPECT_EQ(FBoxes->Shown().back().Request.Options, c.Options) << c.Name;
  }
}

TEST_F(TZuHelperShell, AskedFromAWorkerTheBoxShowsOnTheMainThread) {
  FBoxes->Answer({IDNO});
  // Atomic because two threads use it; -1 is no button id and means that no answer has come yet.
  std::atomic<int> answer{-1};
  std::thread worker([&] { answer = TZuHelper::MsgBoxYesNoCancel(S("From a worker")); });
  // The box has to appear on this thread while the worker waits for it. Joining right away would
  // block both, so the main thread waits here until the answer is in.
  const bool workerDone = qntest::WaitUntil([&] { return answer.load() != -1; });
  worker.join();  // before any assertion: a joinable thread left behind aborts the program
  ASSERT_TRUE(workerDone);
  EXPECT_EQ(answer, IDNO);
  EXPECT_TRUE(FBoxes->Shown()[0].OnMainThread);
}

// ---------------------------------------------------------------- mail

TEST_F(TZuHelperShell, DefaultMailClientGetsEveryFieldEncoded) {
  // The fields hold the characters that have a meaning in a link, plus a bare line feed, to show
  // that none of them can break out of its field.
  EXPECT_TRUE(TZuHelper::EmailWithDefaultMailClient(S("jane@example.com"), S("Q&A? #1"), S("x=1&y\n2 %")));
  ASSERT_EQ(FLauncher->Calls().size(), 1u);
  const qn::TRecordingLauncher::TCall call = FLauncher->Calls()[0];
  EXPECT_EQ(call.Kind, S("mail"));
  // The launcher gets the fields unencoded; just the line break in the body has already become CR
  // LF. Encoding happens once, when the link is built.
  EXPECT_EQ(call.Args, (QStringList{S("jane@example.com"), S("Q&A? #1"), S("x=1&y\r\n2 %")}));
  // The link the desktop gets: "&", "?", "#", "=" and "%" stay inside their
  // field, line breaks are CR LF.
  EXPECT_EQ(qn::BuildMailtoUrl(call.Args[0], call.Args[1], call.Args[2]),
            S("mailto:jane@example.com?subject=Q%26A%3F%20%231&body=x%3D1%26y%0D%0A2%20%25"));
  EXPECT_EQ(FBoxes->ShownCount(), 0);
}

TEST_F(TZuHelperShell, AFailedMailCopiesTheMessageBeforeTellingSo) {
  // Makes the launcher report that no program is associated, so the mail call fails without a real
  // mail program being involved.
  FLauncher->SetResult(qn::SE_ERR_NOASSOC);
  EXPECT_FALSE(TZuHelper::EmailWithMAPI(0, S("jane@example.com"), S("Report"), S("Body text")));
  const QString copied = S("To: jane@example.com\nSubject: Report\n\nBody text");
  // Exactly one text was copied, and it holds address, subject and body, so the user can paste the
  // whole message elsewhere.
  EXPECT_EQ(FClipboard->Texts(), QStringList{copied});
  ASSERT_EQ(FBoxes->ShownCount(), 1);
  EXPECT_EQ(FBoxes->ClipboardAtBox, QStringList{copied});  // copied before the box showed
  EXPECT_EQ(FBoxes->Shown()[0].Request.Options, MB_ICONERROR | MB_OK);
  EXPECT_EQ(FBoxes->Shown()[0].Request.Message,
            S("Failed calling your default email client program. The error message has been copied to your "
              "clipboard instead!"));
  // The plain mail call shows nothing.
  EXPECT_FALSE(TZuHelper::EmailWithDefaultMailClient(S("a@b.org"), S("s"), S("b")));
  // Still the one box from before: this call leaves it to its caller to tell the user.
  EXPECT_EQ(FBoxes->ShownCount(), 1);
}

TEST_F(TZuHelperShell, MailWithFilesNamesTheFilesThatExist) {
  QTemporaryDir dir;
  const QString file = qntest::WriteFile(dir.filePath(S("notes.txt")), "n");
  // One of the two files is missing. The mail is still sent, and its body names just the file that
  // exists, since a mail link cannot carry attachments in a standard way.
  EXPECT_TRUE(TZuHelper::EmailWithMAPI(0, S("a@b.org"), S("s"), S("Hello"), file, dir.filePath(S("gone.txt"))));
  ASSERT_EQ(FLauncher->Calls().size(), 1u);
  EXPECT_EQ(FLauncher->Calls()[0].Args[2], S("Hello\r\n\r\nPlease attach these files:\r\n") + file);

  EXPECT_FALSE(TZuHelper::EmailFileWithMAPI(0, dir.filePath(S("gone.txt")), true));
  EXPECT_FALSE(TZuHelper::EmailFileWithMAPI(0, QString(), true));
  // The count is unchanged: a missing or empty file name is turned down before the launcher is
  // called.
  EXPECT_EQ(FLauncher->Calls().size(), 1u);
  EXPECT_TRUE(TZuHelper::EmailFileWithMAPI(0, file, true));
  // The subject is the bare file name, without its folder.
  EXPECT_EQ(FLauncher->Calls()[1].Args[1], S("notes.txt"));
  FLauncher->SetResult(qn::SE_ERR_NOASSOC);
  EXPECT_FALSE(TZuHelper::EmailFileWithMAPI(0, file, false));
  // Unlike EmailWithMAPI, a failed file mail shows no box and leaves the clipboard alone.
  EXPECT_EQ(FBoxes->ShownCount(), 0);
  EXPECT_TRUE(FClipboard->Texts().isEmpty());
}

// ---------------------------------------------------------------- shell and programs

TEST_F(TZuHelperShell, OpenAndShowGoThroughTheLauncher) {
  EXPECT_EQ(TZuHelper::ShellOpenUrl(S("https://example.com/?a=1&b=2")), qn::SE_OK);
  EXPECT_EQ(TZuHelper::ShellOpenUrlA("https://example.com/x"), qn::SE_OK);
  // Spaces, a semicolon, a tilde and a part that looks like an option would change the meaning if
  // the path went through a shell or were split.
  const QString path = S("/tmp/a folder/-x; rm -rf ~.docx");
  EXPECT_TRUE(TZuHelper::SelectFileInExplorer(path));
  const auto calls = FLauncher->Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].Args, QStringList{S("https://example.com/?a=1&b=2")});
  EXPECT_EQ(calls[2].Kind, S("show"));
  EXPECT_EQ(calls[2].Args, QStringList{path});  // one argument, as it is
  // From here on the launcher fails. ShellOpenUrl passes its code on, while SelectFileInExplorer
  // reduces it to false.
  FLauncher->SetResult(qn::SE_ERR_FNF);
  EXPECT_EQ(TZuHelper::ShellOpenUrl(S("/missing")), qn::SE_ERR_FNF);
  EXPECT_FALSE(TZuHelper::SelectFileInExplorer(path));
  FLauncher->SetAssociatedProgram(S("/usr/bin/writer"));
  EXPECT_EQ(TZuHelper::GetAssociatedExeName(S("/tmp/a.docx")), S("/usr/bin/writer"));
}

TEST(TZuHelperPrograms, WinExec32AndWaitGivesTheExitCode) {
  QTemporaryDir dir;
  // The relative name "marker" is found just when the program runs in this folder, which is how
  // the working folder is tested.
  qntest::WriteFile(dir.filePath(S("marker")), "m");
  EXPECT_EQ(TZuHelper::WinExec32AndWait({S("true")}, QString()), 0u);
  EXPECT_EQ(TZuHelper::WinExec32AndWait({S("false")}, QString()), 1u);
  // Arguments go as they are, and the program runs in the given folder.
  EXPECT_EQ(TZuHelper::WinExec32AndWait({S("test"), S("-f"), S("marker")}, dir.path()), 0u);
  // A shell would run "true" after the semicolon and give 0. The exit code 1 shows that the text
  // reached the program as one file name.
  EXPECT_EQ(TZuHelper::WinExec32AndWait({S("test"), S("-f"), S("marker; true")}, dir.path()), 1u);
  // 0xFFFFFFFF means that nothing could be started, and an empty command gives the same; it lies
  // outside the 0 to 255 of normal exit codes.
  EXPECT_EQ(TZuHelper::WinExec32AndWait({S("/no/such/program")}, QString()), 0xFFFFFFFFu);
  EXPECT_EQ(TZuHelper::WinExec32AndWait({}, QString()), 0xFFFFFFFFu);
}

TEST(TZuHelperPrograms, CallStacksParametersAndVariants) {
  EXPECT_FALSE(TZuHelper::GetCallStackList().isEmpty());
  EXPECT_FALSE(TZuHelper::GetCallStackListAsString(QThread::currentThreadId()).isEmpty());
  Qt::HANDLE other = nullptr;
  std::thread t([&] { other = QThread::currentThreadId(); });
  // Joined before the id is used, so that it is written and its thread has ended; a stack is
  // expected for the calling thread and none for this one.
  t.join();
  EXPECT_TRUE(TZuHelper::GetCallStackList(other).isEmpty());
  // The first argument is the program itself, so the expected text starts from the second.
  EXPECT_EQ(TZuHelper::GetCmdLineAllParamsA(S("|")), QCoreApplication::arguments().mid(1).join(u'|'));
  // A negative number shows that the sign survives, and the type check that the value stays an
  // int.
  const QVariant v = TZuHelper::IntToOleVariant(-7);
  EXPECT_EQ(v.typeId(), QMetaType::Int);
  EXPECT_EQ(v.toInt(), -7);
}
