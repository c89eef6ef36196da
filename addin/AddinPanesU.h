// The add-in's three pane classes, registered by name so that the framework
// can make the declared pane kinds in every Word window.
#pragma once

// Registers "TPanPrjMgr", "TPanDocMetaData" and "TPanTabs" under the tag
// (the library's, which takes them back before it unloads).
void RegisterAddinPaneClasses(const void* aLibraryTag);
