// What an inserted file holds that InsertFile leaves out by design (its
// theme, document defaults, settings, embedded fonts, macros, glossary,
// custom XML other than the bibliography, the durable ids and dates of its
// comments), named for the one insert so a caller can tell the user. Only
// what differs from the target, or what the target cannot have got from
// it, is named: inserting chapters made from one template says nothing.
//
// The even/odd header setting is carried with the headers: when the
// source's headers come along and its setting differs from the target's,
// the target gets "different odd and even pages" and every section that
// would lose its look through the change gets its default header or footer
// also as its even one.
#pragma once

#include "Definitions.h"
#include "MergeState.h"

#include <QStringList>

namespace word::ooxml::leftout {

// Readable notes, one per kind of thing left out of this insert.
QStringList Notes(MergeState& st, const definitions::Roots& roots, bool commentsCarried);

// Whether the package's settings ask for different odd and even pages.
bool EvenAndOddHeaders(Package& pkg, const QString& mainPart);

// Gives every section properties element in subtree that has a default
// header (footer) but no even one that same header (footer) on even pages.
void EvenLikeDefault(pugi::xml_node subtree);

}  // namespace word::ooxml::leftout
