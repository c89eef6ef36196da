// The importers the add-in offers, registered in the order that decides
// which one takes a file: text files, PDF files, files Word can open, and
// any other file unchanged (which accepts everything and so comes last).
#pragma once

// Registers the four with TQnDocImporterClassList::Instance(); registering
// again changes nothing.
void RegisterQnDocImporterClasses();
