// The add-in layer's pane classes, registered by name so that the framework
// can make the declared pane kinds in every Word window. The tabs pane is
// the tabs layer's; the library registers it (TPanTabs).
#pragma once

// Registers "TPanPrjMgr" and "TPanDocMetaData" under the tag
// (the library's, which takes them back before it unloads).
void RegisterAddinPaneClasses(const void* aLibraryTag);
