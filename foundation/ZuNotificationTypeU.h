// The kinds of toast notification and of HTML message box.
#pragma once

enum TNotificationType { ntInfo, ntSuccess, ntError, ntWarning };
