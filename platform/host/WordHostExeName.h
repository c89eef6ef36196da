// The executable name of the Word stand-in host program. The add-in manager
// looks for a running process of this name (as well as Word's own) before it
// changes the add-in's registry settings; the host program is built under it.
#pragma once

namespace host {

inline constexpr char kWordHostExeName[] = "qn-wordhost";

}  // namespace host
