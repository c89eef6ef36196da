// TZuHelper: message boxes, the shell, mail, programs and call stacks.
// Boxes go through the message-box presenter, programs and links through the
// launcher (never a shell string), the clipboard through its seam.
#include "TobrinUtils.h"

#include "LocalizedConstU.h"
#include "ZuFileUtils.h"
#include "ZuMsgBoxU.h"
#include "ZuShellUtilsU.h"
#include "ZuSysUtilsSystem.h"
#include "crash/CrashReporter.h"
#include "shell/Launcher.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

// ---------------------------------------------------------------- message boxes

void TZuHelper::MsgBox(const QString& aMsg) { ShowMsgBox(aMsg, {}, MB_ICONINFORMATION | MB_OK); }

void TZuHelper::MsgBoxErr(const QString& aMsg) { ShowMsgBox(aMsg, {}, MB_ICONERROR | MB_OK); }

void TZuHelper::MsgBoxWarn(const QString& aMsg) { ShowMsgBox(aMsg, {}, MB_ICONWARNING | MB_OK); }

bool TZuHelper::MsgBoxConfirm(const QString& aMsg) { return ConfirmOkCancel(aMsg); }

bool TZuHelper::MsgBoxOKCancel(const QString& aMsg) {
  return ShowMsgBox(aMsg, {}, MB_ICONQUESTION | MB_OKCANCEL) == IDOK;
}

bool TZuHelper::MsgBoxYesOrNo(const QString& aMsg) { return ConfirmYesNo(aMsg); }

int TZuHelper::MsgBoxYesNoCancel(const QString& aMsg) {
  return ShowMsgBox(aMsg, {}, MB_ICONQUESTION | MB_YESNOCANCEL);
}

// ---------------------------------------------------------------- shell

int TZuHelper::ShellOpenUrl(const QString& aUrl) { return qn::Launcher()->Open(aUrl); }

int TZuHelper::ShellOpenUrlA(const QByteArray& aUrl) { return ShellOpenUrl(QString::fromUtf8(aUrl)); }

bool TZuHelper::SelectFileInExplorer(const QString& aFilePath, quintptr /*aMainFormHandle*/) {
  return ShowFileInExplorer(aFilePath, false);
}

QString TZuHelper::GetAssociatedExeName(const QString& aFullDocName) { return FindAssociatedExecutable(aFullDocName); }

quint32 TZuHelper::WinExec32AndWait(const QStringList& CmdLine, const QString& startupDir, int /*CmdShow*/) {
  constexpr quint32 failed = 0xFFFFFFFFu;
  if (CmdLine.isEmpty() || CmdLine.first().isEmpty()) return failed;
  QProcess process;
  process.setProgram(CmdLine.first());
  process.setArguments(CmdLine.mid(1));
  if (!startupDir.isEmpty()) process.setWorkingDirectory(startupDir);
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start();
  if (!process.waitForStarted(-1)) return failed;
  process.waitForFinished(-1);
  if (process.exitStatus() != QProcess::NormalExit) return failed;
  return quint32(process.exitCode());
}

// ---------------------------------------------------------------- mail

namespace {

// Line breaks of a mail body go as CR LF (RFC 6068 asks for "%0D%0A").
QString mailBody(const QString& body) {
  QString text = body;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// A mailto link carries no files: the body names the ones that exist.
QString bodyWithAttachments(const QString& body, const QStringList& attachments) {
  QStringList existing;
  for (const QString& path : attachments)
    if (IsExistingFile(path)) existing << path;
  if (existing.isEmpty()) return body;
  QString text = body;
  if (!text.isEmpty()) text += QStringLiteral("\n\n");
  return text + GetLocalizedConst(QStringLiteral("sMailAttachFiles")) + QLatin1Char('\n') +
         existing.join(QLatin1Char('\n'));
}

// Starts the mail program. When it cannot be started and the user is to be
// told, the message goes to the clipboard first, so the box's promise
// ("copied to your clipboard") holds.
bool sendMail(const QString& to, const QString& subject, const QString& body, bool aShowErrMsg) {
  if (qn::Launcher()->Mail(to, subject, mailBody(body)) > 32) return true;
  if (aShowErrMsg) {
    qn::CopyTextToClipboard(QStringLiteral("To: %1\nSubject: %2\n\n%3").arg(to, subject, body));
    TZuHelper::MsgBoxErr(GetLocalizedConst(QStringLiteral("sNoMapiMailClient")));
  }
  return false;
}

}  // namespace

bool TZuHelper::EmailWithDefaultMailClient(const QString& aTarget, const QString& aSubject,
                                           const QString& aMsgBody) {
  return sendMail(aTarget, aSubject, aMsgBody, false);
}

bool TZuHelper::EmailWithMAPI(quintptr /*aParentWndHandle*/, const QString& aTarget, const QString& aSubject,
                              const QString& aMsgBody, const QString& Attach1, const QString& Attach2) {
  return sendMail(aTarget, aSubject, bodyWithAttachments(aMsgBody, {Attach1, Attach2}), true);
}

bool TZuHelper::EmailFileWithMAPI(quintptr /*aParentWndHandle*/, const QString& AttachFileName, bool aShowErrMsg) {
  if (AttachFileName.isEmpty() || !IsExistingFile(AttachFileName)) return false;
  return sendMail(QString(), ExtractFileName(AttachFileName), bodyWithAttachments(QString(), {AttachFileName}),
                  aShowErrMsg);
}

// ---------------------------------------------------------------- process

QStringList TZuHelper::GetCallStackList(Qt::HANDLE aThreadId) {
  if (aThreadId && aThreadId != QThread::currentThreadId()) return {};
  return qn::CurrentCallStackText(1).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString TZuHelper::GetCallStackListAsString(Qt::HANDLE aThreadId) {
  return GetCallStackList(aThreadId).join(QLatin1Char('\n'));
}

QString TZuHelper::GetCmdLineAllParamsA(const QString& aSeparator) {
  if (!QCoreApplication::instance()) return {};
  return QCoreApplication::arguments().mid(1).join(aSeparator);
}

QVariant TZuHelper::IntToOleVariant(qint32 aInteger) { return QVariant::fromValue<qint32>(aInteger); }
