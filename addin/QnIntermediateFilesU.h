// Intermediate document files: the copies a Word editor tab hands to Word
// while a document is open in it. They live in the user's temporary folder
// and go when the add-in library is unloaded (they join the runtime's pending
// deletions, which the library runs for what it added when it unloads).
#pragma once

#include <QString>

// A new intermediate file name: the temporary folder, "QN_", a new GUID as
// 32 hexadecimal digits, and the document's extension (dot included, as
// passed). The name is remembered for deletion; nothing is created.
QString NewIntermediateFileName(const QString& aExt);
