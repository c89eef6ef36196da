// The application's hint windows without a drop shadow.
#pragma once

// Called once when the add-in module starts. Qt's tool tips carry no
// window-class shadow that could be switched off, so there is nothing to
// replace; the call stays so start-up reads the same everywhere.
void UseShadowLessHintWindow();
