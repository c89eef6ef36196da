// Message boxes that may be asked for from any thread and always show on the
// main thread. What actually shows a box is a replaceable presenter: the
// default answers as a non-interactive run would (and logs the box), the UI
// toolkit installs a Qt presenter when it starts, and tests install a
// scripted one. Core code asks here; it never needs Qt Widgets.
#pragma once

#include <QList>
#include <QString>

#include <memory>

// The message-box option flags and answer ids of the operating system; the
// values travel unchanged through the system (callers pass MB_ flags).
constexpr int MB_OK = 0x0000;
constexpr int MB_OKCANCEL = 0x0001;
constexpr int MB_ABORTRETRYIGNORE = 0x0002;
constexpr int MB_YESNOCANCEL = 0x0003;
constexpr int MB_YESNO = 0x0004;
constexpr int MB_RETRYCANCEL = 0x0005;
constexpr int MB_CANCELTRYCONTINUE = 0x0006;
constexpr int MB_TYPEMASK = 0x000F;
constexpr int MB_ICONHAND = 0x0010;
constexpr int MB_ICONERROR = MB_ICONHAND;
constexpr int MB_ICONSTOP = MB_ICONHAND;
constexpr int MB_ICONQUESTION = 0x0020;
constexpr int MB_ICONEXCLAMATION = 0x0030;
constexpr int MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr int MB_ICONASTERISK = 0x0040;
constexpr int MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr int MB_ICONMASK = 0x00F0;
constexpr int MB_DEFBUTTON1 = 0x0000;
constexpr int MB_DEFBUTTON2 = 0x0100;
constexpr int MB_DEFBUTTON3 = 0x0200;
constexpr int MB_DEFBUTTON4 = 0x0300;
constexpr int MB_DEFMASK = 0x0F00;
constexpr int MB_TOPMOST = 0x00040000;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

struct TMsgBoxRequest {
  QString Message;
  QString Caption;
  int Options = MB_OK;
};

// Shows one box and returns the answer id. Always called on the main thread.
class IMsgBoxPresenter {
public:
  virtual ~IMsgBoxPresenter() = default;
  virtual int Present(const TMsgBoxRequest& request) = 0;
};

// The answer ids the options' button set offers, in the order shown.
QList<int> MsgBoxButtons(int options);
// The button the options make the default (MB_DEFBUTTONn; the first when
// the flag points past the last button).
int MsgBoxDefaultButton(int options);

// Nobody is there to answer: logs the box and gives the answer that commits
// to nothing: Cancel when offered, else No, else Abort, else OK.
class TNonInteractiveMsgBoxPresenter : public IMsgBoxPresenter {
public:
  int Present(const TMsgBoxRequest& request) override;
  static int AnswerFor(int options);
};

// Installs a presenter (nullptr: the non-interactive default again) and
// returns the previous one.
std::shared_ptr<IMsgBoxPresenter> SetMsgBoxPresenter(std::shared_ptr<IMsgBoxPresenter> presenter);
std::shared_ptr<IMsgBoxPresenter> GetMsgBoxPresenter();

// The shared box routine: an empty caption becomes the application's name;
// off the main thread the call is synchronized with the main thread and the
// caller waits for the answer.
int ShowMsgBox(const QString& aMsg, const QString& aWindowCaption, int aOptions);

// 0 without showing anything when aShow is false; otherwise the answer id.
int MsgBox(const QString& aMsg, const QString& aWindowCaption = {}, bool aShow = true,
           int aOptions = MB_OK);
// An error box (error icon, OK button) when aShow.
void MsgBoxErr(const QString& aMsg, const QString& aWindowCaption = {}, bool aShow = true);
// OK/Cancel with the exclamation icon; true for OK.
bool ConfirmOkCancel(const QString& aMsg, const QString& aWindowCaption = {});
// Yes/No with the question icon; true for Yes.
bool ConfirmYesNo(const QString& aMsg, const QString& aWindowCaption = {});
