/*
 * Carries a request for a box from the calling thread to the installed presenter on the main
 * thread and brings the answer id back. ShowMsgBox does this work, while the functions after it
 * only choose flags and interpret the answer. The presenter is shared, so a replaced one lives on
 * until its open box returns.
 */
#include "ZuMsgBoxU.h"

#include "ZuMainThreadCallU.h"

#include <QCoreApplication>
#include <QDebug>

#include <mutex>

QList<int> MsgBoxButtons(int options) {
  switch (options & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE: return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default: return {IDOK};
  }
}

int MsgBoxDefaultButton(int options) {
  const QList<int> buttons = MsgBoxButtons(options);
  // The shift turns the flag into a zero-based index: MB_YESNO | MB_DEFBUTTON2 is 0x0104, which
  // gives index 1 and so IDNO.
  const int index = (options & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index] : buttons.first();
}

int TNonInteractiveMsgBoxPresenter::AnswerFor(int options) {
  const QList<int> buttons = MsgBoxButtons(options);
  // MB_YESNO offers no Cancel, so it is answered with IDNO, and ConfirmYesNo then returns false.
  for (int safe : {IDCANCEL, IDNO, IDABORT})
    if (buttons.contains(safe)) return safe;
  return buttons.first();
}

int TNonInteractiveMsgBoxPresenter::Present(const TMsgBoxRequest& request) {
  const int answer = AnswerFor(request.Options);
  qInfo().noquote() << "Message box without a user interface:" << request.Caption << "-"
                    << request.Message << "- answered" << answer;
  return answer;
}

namespace {
std::mutex gPresenterLock;

// Returns a reference to the shared slot, so callers must hold gPresenterLock while they use it.
std::shared_ptr<IMsgBoxPresenter>& CurrentPresenter() {
  static std::shared_ptr<IMsgBoxPresenter> p = std::make_shared<TNonInteractiveMsgBoxPresenter>();
  return p;
}
}  // namespace

std::shared_ptr<IMsgBoxPresenter> SetMsgBoxPresenter(std::shared_ptr<IMsgBoxPresenter> presenter) {
  if (!presenter) presenter = std::make_shared<TNonInteractiveMsgBoxPresenter>();
  std::lock_guard<std::mutex> g(gPresenterLock);
  std::swap(CurrentPresenter(), presenter);
  return presenter;
}

std::shared_ptr<IMsgBoxPresenter> GetMsgBoxPresenter() {
  std::lock_guard<std::mutex> g(gPresenterLock);
  return CurrentPresenter();
}

int ShowMsgBox(const QString& aMsg, const QString& aWindowCaption, int aOptions) {
  TMsgBoxRequest request{aMsg, aWindowCaption, aOptions};
  if (request.Caption.isEmpty()) request.Caption = QCoreApplication::applicationName();
  int answer = 0;
  // The lock is released before Present runs, so an open box does not block SetMsgBoxPresenter.
  // Capturing by reference works because the call waits for the lambda.
  qn::SyncWithMainThread([&] { answer = GetMsgBoxPresenter()->Present(request); });
  return answer;
}

int MsgBox(const QString& aMsg, const QString& aWindowCaption, bool aShow, int aOptions) {
  if (!aShow) return 0;
  return ShowMsgBox(aMsg, aWindowCaption, aOptions);
}

void MsgBoxErr(const QString& aMsg, const QString& aWindowCaption, bool aShow) {
  MsgBox(aMsg, aWindowCaption, aShow, MB_ICONERROR | MB_OK);
}

bool ConfirmOkCancel(const QString& aMsg, const QString& aWindowCaption) {
  return ShowMsgBox(aMsg, aWindowCaption, MB_ICONEXCLAMATION | MB_OKCANCEL) == IDOK;
}

bool ConfirmYesNo(const QString& aMsg, const QString& aWindowCaption) {
  return ShowMsgBox(aMsg, aWindowCaption, MB_ICONQUESTION | MB_YESNO) == IDYES;
}
