/*
 * Walks a story's XML in document order, on an explicit stack instead of recursion, and gathers
 * its fields. Walk hands w:fldChar elements to FieldChar, which opens and closes fields, and
 * itself adds w:instrText to the innermost open field. open and inCode are pushed and popped
 * together, so their last entries describe the same field. A field enters done when it begins,
 * which puts an outer field before those nested in it.
 */
#include "FieldScan.h"

#include "Xml.h"

#include <cstring>

namespace word::ooxml::fields {

namespace {

using xml::Is;

struct Scanner {
  std::vector<Field> done;
  std::vector<size_t> open;  // indices into done of the fields still open
  std::vector<bool> inCode;  // per open field
  pugi::xml_node para;

  // Compares with the last recorded paragraph only, so a begin and an end in the same w:p list it
  // once. Outside a paragraph nothing is recorded.
  void Touch(size_t f) {
    auto& paras = done[f].paras;
    if (para && (paras.empty() || paras.back() != para)) paras.push_back(para);
  }

  void TouchOpen() {
    for (size_t f : open) Touch(f);
  }

  // Every element below container in document order, with a stack of its
  // own (content may nest to any depth); each level remembers the paragraph
  // that was current outside it.
  void Walk(const pugi::xml_node& container) {
    struct Level {
      pugi::xml_node next;
      pugi::xml_node outerPara;
    };
    std::vector<Level> stack{{container.first_child(), para}};
    while (!stack.empty()) {
      const pugi::xml_node c = stack.back().next;
      if (!c) {
        para = stack.back().outerPara;
        stack.pop_back();
        continue;
      }
      // Step on before anything is pushed: push_back can move the levels, and the walk must resume
      // after c.
      stack.back().next = c.next_sibling();
      if (c.type() != pugi::node_element) continue;
      if (Is(c, "w:p")) {
        stack.push_back({c.first_child(), para});
        para = c;
        TouchOpen();
        continue;
      }
      if (Is(c, "w:fldChar")) {
        FieldChar(c);
        continue;
      }
      if (Is(c, "w:instrText") && !open.empty() && inCode.back()) {
        done[open.back()].code += QString::fromUtf8(c.text().get());
        continue;
      }
      if (Is(c, "w:fldSimple")) {
        done.push_back({QString::fromUtf8(c.attribute("w:instr").value()), {}});
        Touch(done.size() - 1);
      }
      stack.push_back({c.first_child(), para});
    }
  }

  void FieldChar(const pugi::xml_node& c) {
    const char* type = c.attribute("w:fldCharType").value();
    if (std::strcmp(type, "begin") == 0) {
      done.push_back({});
      open.push_back(done.size() - 1);
      inCode.push_back(true);
      Touch(open.back());
    } else if (std::strcmp(type, "separate") == 0) {
      // Only the innermost field leaves its code. With B nested in A's code, B's separate stops
      // B's text, and A's code continues after B's end.
      if (!inCode.empty()) inCode.back() = false;
    } else if (std::strcmp(type, "end") == 0 && !open.empty()) {
      Touch(open.back());
      open.pop_back();
      inCode.pop_back();
    }
  }
};

}  // namespace

std::vector<Field> Scan(const pugi::xml_node& container) {
  Scanner s;
  s.Walk(container);
  return std::move(s.done);
}

QString TypeOf(const QString& code) {
  const QString t = code.trimmed();
  const qsizetype space = t.indexOf(QLatin1Char(' '));
  return (space < 0 ? t : t.left(space)).toUpper();
}

}  // namespace word::ooxml::fields
