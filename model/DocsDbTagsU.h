// What a deleted tag leaves behind in memory: the project file forgets the
// tag in TDocsDb::DeleteTag, and whoever holds the loaded tree removes it
// from the documents' tag lists with this.
#pragma once

#include <QtGlobal>

class TQnDoc;

// Removes the tag from the Tags of every document below aParent.
void QnRemoveTagFromTree(TQnDoc* aParent, qint32 aTagId);
