/*
 * The body is empty, so the call may come at any time.
 */
#include "ShadowLessHintWindowForm.h"

void UseShadowLessHintWindow() {}
