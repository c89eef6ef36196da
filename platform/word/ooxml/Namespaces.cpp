#include "Namespaces.h"

#include "XmlNames.h"
#include "XmlWalk.h"

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace word::ooxml {

namespace {

using Scope = std::map<std::string, std::string>;  // prefix ("" = default) -> URI

bool IsXmlns(const char* name) {
  return name[0] == 'x' && std::strncmp(name, "xmlns", 5) == 0 && (name[5] == 0 || name[5] == ':');
}
std::string DeclaredPrefix(const char* name) { return name[5] == ':' ? std::string(name + 6) : std::string(); }

std::string PrefixOf(const char* qname) {
  const char* colon = std::strchr(qname, ':');
  return colon ? std::string(qname, colon) : std::string();
}
const char* LocalOf(const char* qname) {
  const char* colon = std::strchr(qname, ':');
  return colon ? colon + 1 : qname;
}

bool IsCanonicalPrefixName(const std::string& p) {
  for (const auto& c : CanonicalPrefixes())
    if (p == c.prefix) return true;
  return false;
}


// Whether the part needs rewriting at all (the common case is no).
bool NeedsWork(const pugi::xml_node& root) {
  return !WalkElements(root, [&](const pugi::xml_node& n, int depth) { return !DeclarationsNeedWork(n, depth == 0); });
}

void CollectPrefixes(const pugi::xml_node& root, std::set<std::string>& out) {
  ForEachElement(root, [&](const pugi::xml_node& n) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
      if (IsXmlns(a.name())) out.insert(DeclaredPrefix(a.name()));
  });
}

class Renamer {
public:
  explicit Renamer(std::set<std::string> used) : FUsed(std::move(used)) {}

  // Renames every element and attribute below root, without recursion: a
  // stack holds, per open element, the next child to visit and the scope
  // its children see. The scope is copied only where an element declares
  // something, so large parts cost one map per declaring element, not one
  // per element.
  void Walk(pugi::xml_node root) {
    struct Frame {
      pugi::xml_node next;
      const Scope* scope;
      std::unique_ptr<Scope> own;
    };
    const Scope none;
    std::vector<Frame> stack;
    auto enter = [&](pugi::xml_node node, const Scope* parentScope) {
      Frame f{node.first_child(), parentScope, Declare(node, *parentScope)};
      if (f.own) f.scope = f.own.get();
      Visit(node, *f.scope);
      stack.push_back(std::move(f));
    };
    enter(root, &none);
    while (!stack.empty()) {
      pugi::xml_node c = stack.back().next;
      while (c && c.type() != pugi::node_element) c = c.next_sibling();
      if (!c) {
        stack.pop_back();
        continue;
      }
      stack.back().next = c.next_sibling();
      enter(c, stack.back().scope);
    }
  }

  // The scope the element and its children see when the element declares
  // namespaces (null when it declares none). Drops the declarations the
  // root will carry.
  std::unique_ptr<Scope> Declare(pugi::xml_node node, const Scope& parentScope) {
    bool declares = false;
    for (pugi::xml_attribute a = node.first_attribute(); a && !declares; a = a.next_attribute())
      declares = IsXmlns(a.name());
    if (!declares) return nullptr;
    auto scope = std::make_unique<Scope>(parentScope);
    std::vector<pugi::xml_attribute> drop;
    std::vector<std::pair<std::string, std::string>> redeclare;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
      if (!IsXmlns(a.name())) continue;
      const std::string p = DeclaredPrefix(a.name());
      (*scope)[p] = a.value();
      const char* canon = CanonicalPrefixOf(a.value());
      if (canon) {
        drop.push_back(a);
      } else if (IsCanonicalPrefixName(p)) {
        drop.push_back(a);
        redeclare.emplace_back(ForeignPrefix(a.value()), a.value());
      }
    }
    for (auto& a : drop) node.remove_attribute(a);
    for (auto& [p, uri] : redeclare) node.append_attribute(("xmlns:" + p).c_str()) = uri.c_str();
    return scope;
  }

  // Renames the element and its attributes within scope.
  void Visit(pugi::xml_node node, const Scope& scope) {
    node.set_name(Rename(node.name(), scope, true).c_str());
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
      if (IsXmlns(a.name())) continue;
      const std::string name = a.name();
      if (name.find(':') == std::string::npos) continue;  // unprefixed attributes have no namespace
      const std::string renamed = Rename(a.name(), scope, false);
      if (renamed != name) a.set_name(renamed.c_str());
      if (PrefixOf(renamed.c_str()) == "mc") {
        const std::string local = LocalOf(renamed.c_str());
        if (local == "Ignorable" || local == "Requires" || local == "ProcessContent" ||
            local == "MustUnderstand" || local == "PreserveElements" || local == "PreserveAttributes")
          a.set_value(RenameList(a.value(), scope).c_str());
      }
    }
  }

  const std::set<std::string>& KnownUsed() const { return FKnownUsed; }

private:
  std::string Rename(const char* qname, const Scope& scope, bool element) {
    const std::string p = PrefixOf(qname);
    if (p == "xml" || p == "xmlns") return qname;
    if (!element && p.empty()) return qname;
    auto it = scope.find(p);
    if (it == scope.end()) return qname;  // undeclared: leave for the validator to report
    const char* canon = CanonicalPrefixOf(it->second.c_str());
    const char* local = LocalOf(qname);
    if (canon) {
      FKnownUsed.insert(it->second);
      return std::string(canon) + ":" + local;
    }
    if (IsCanonicalPrefixName(p)) return ForeignPrefix(it->second) + ":" + local;
    return qname;
  }

  // A prefix list ("w14 wp14"): each prefix is renamed like an element's.
  std::string RenameList(const char* value, const Scope& scope) {
    std::string out, token;
    auto flush = [&] {
      if (token.empty()) return;
      std::string mapped = token;
      auto it = scope.find(token);
      if (it != scope.end()) {
        if (const char* canon = CanonicalPrefixOf(it->second.c_str())) {
          mapped = canon;
          FKnownUsed.insert(it->second);
        } else if (IsCanonicalPrefixName(token)) {
          mapped = ForeignPrefix(it->second);
        }
      }
      if (!out.empty()) out += ' ';
      out += mapped;
      token.clear();
    };
    for (const char* s = value; *s; ++s) {
      if (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') flush();
      else token += *s;
    }
    flush();
    return out;
  }

  std::string ForeignPrefix(const std::string& uri) {
    auto it = FForeign.find(uri);
    if (it != FForeign.end()) return it->second;
    for (int n = 1;; ++n) {
      std::string p = "ns" + std::to_string(n);
      if (FUsed.insert(p).second) {
        FForeign[uri] = p;
        return p;
      }
    }
  }

  std::set<std::string> FUsed;
  std::map<std::string, std::string> FForeign;  // URI -> new prefix
  std::set<std::string> FKnownUsed;             // known URIs actually used
};

}  // namespace

bool DeclarationsNeedWork(const pugi::xml_node& node, bool isRoot) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    if (!IsXmlns(a.name())) continue;
    const std::string p = DeclaredPrefix(a.name());
    const char* canon = CanonicalPrefixOf(a.value());
    if (canon) {
      if (!isRoot || p != canon) return true;
    } else if (IsCanonicalPrefixName(p)) {
      return true;  // our prefix bound to a foreign namespace
    }
  }
  return false;
}

bool MakePrefixesCanonical(pugi::xml_document& doc) {
  pugi::xml_node root = doc.document_element();
  if (!root || !NeedsWork(root)) return false;
  std::set<std::string> used;
  CollectPrefixes(root, used);
  for (const auto& c : CanonicalPrefixes()) used.insert(c.prefix);

  // Known URIs declared on the root stay declared even when unused (mc:
  // Ignorable may list them).
  std::set<std::string> declaredOnRoot;
  for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute())
    if (IsXmlns(a.name()) && CanonicalPrefixOf(a.value())) declaredOnRoot.insert(a.value());

  Renamer renamer(std::move(used));
  renamer.Walk(root);

  std::set<std::string> needed = renamer.KnownUsed();
  needed.insert(declaredOnRoot.begin(), declaredOnRoot.end());
  // Declarations first, in the canonical order, before the other attributes.
  pugi::xml_attribute before = root.first_attribute();
  for (const auto& c : CanonicalPrefixes()) {
    if (!needed.count(c.uri)) continue;
    const std::string name = std::string("xmlns:") + c.prefix;
    pugi::xml_attribute a = before ? root.insert_attribute_before(name.c_str(), before)
                                   : root.append_attribute(name.c_str());
    a = c.uri;
  }
  return true;
}

}  // namespace word::ooxml
