#include "FoundationUiU.h"

namespace FoundationUi {
void Init() {}
void Shutdown() {}
}  // namespace FoundationUi
