// The results a modal form ends with, with the class library's values, so
// that results stored or compared as numbers keep their meaning. Every form
// of the system that returns a result uses these.
#pragma once

constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrAbort = 3;
constexpr int mrRetry = 4;
constexpr int mrIgnore = 5;
constexpr int mrYes = 6;
constexpr int mrNo = 7;
constexpr int mrClose = 8;
constexpr int mrHelp = 9;
constexpr int mrTryAgain = 10;
constexpr int mrContinue = 11;
constexpr int mrAll = 12;
constexpr int mrNoToAll = 13;
constexpr int mrYesToAll = 14;
