// Visiting every element of a subtree.
#pragma once

#include <pugixml.hpp>

namespace word::ooxml {

// Calls f(element) for root and every element below it, in document order,
// without recursion (deep documents cannot overflow the stack). f must not
// remove the element it is given.
template <class F>
void ForEachElement(pugi::xml_node root, F&& f) {
  for (pugi::xml_node n = root; n;) {
    if (n.type() == pugi::node_element) f(n);
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != root && !n.next_sibling()) n = n.parent();
    if (!n || n == root) break;
    n = n.next_sibling();
  }
}

}  // namespace word::ooxml
