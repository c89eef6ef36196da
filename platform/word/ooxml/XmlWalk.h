// Visiting the elements of a subtree without recursion: a part may nest
// elements as deep as its writer liked, and a recursive walk would overflow
// the stack long before the nesting limit of the parser (kMaxDepth) is met.
#pragma once

#include <pugixml.hpp>

namespace word::ooxml {

// The deepest element nesting a part may have; deeper parts are refused as
// damaged when parsed (xml::Parse). Word documents nest a few dozen levels
// (tables in tables, content controls, fields); the limit leaves ample room
// for those while keeping every walk over a part cheap and bounded.
inline constexpr int kMaxDepth = 4096;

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

// Like ForEachElement, with the element's depth below root (root is 0), and
// f returning false to stop the walk. Returns whether the walk went through.
template <class F>
bool WalkElements(pugi::xml_node root, F&& f) {
  int depth = 0;
  for (pugi::xml_node n = root; n;) {
    if (n.type() == pugi::node_element && !f(n, depth)) return false;
    if (n.first_child()) {
      n = n.first_child();
      ++depth;
      continue;
    }
    while (n && n != root && !n.next_sibling()) {
      n = n.parent();
      --depth;
    }
    if (!n || n == root) break;
    n = n.next_sibling();
  }
  return true;
}

}  // namespace word::ooxml
