// The document tab kinds of the add-in, in the order that decides which
// kind opens a document (TabKindRulesU.h): the Word editor, the corkboard,
// the image, SVG and PDF viewers, the text editor, the any-file tab. The
// add-in library hands RegisterTabKinds to the application object, which
// runs it when it is made.
#pragma once

#include "TabWindowKindU.h"

#include <vector>

// The kinds that exist, in that order.
std::vector<TfrmTabWindowBaseClass> TabKindsInOrder();

// Registers TabKindsInOrder with the registry (TTabWindowClassProvider);
// a kind already registered stays where it is, so running it again (a
// second application object) registers nothing twice.
void RegisterTabKinds();
