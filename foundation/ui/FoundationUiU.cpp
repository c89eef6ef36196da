#include "FoundationUiU.h"

#include "ZuShellIconServiceU.h"

namespace FoundationUi {
void Init() {}
void Shutdown() { TZuShellIconService::FreeInst(); }
}  // namespace FoundationUi
