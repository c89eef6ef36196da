/*
 * Moves copied XML's dependencies into a MergeState and writes them to the target package at
 * commit. RemapRelationships gives the relationship ids in a subtree new values and stages the
 * parts they lead to, while NoteNamespaces collects the prefixes the subtree needs. Parts,
 * relationships and reserved names gather in the shared state, so later calls reuse earlier
 * copies. CommitParts must run before ApplyNamespaces, which skips parts the target does not have
 * yet.
 */
#include "PartCopy.h"

#include "Package.h"
#include "PartName.h"
#include "WordError.h"
#include "Xml.h"
#include "XmlNames.h"


#include <cstring>

namespace word::ooxml::partcopy {

namespace {

bool IsRelAttribute(const char* name) {
  return std::strncmp(name, "r:", 2) == 0 || std::strcmp(name, "o:relid") == 0;
}

[[noreturn]] void RaiseMissing(const MergeState& st, const QString& id, const QString& srcPart, const QString& target) {
  throw WordError(WordError::Damaged, QStringLiteral("%1: relationship %2 of %3 targets the missing part %4")
                                          .arg(st.fileName, id, srcPart, target));
}

// "/word/media/image" for "/word/media/image12.png": the folder and the
// base name without trailing digits.
QString FolderBase(const QString& part) {
  const int slash = part.lastIndexOf(QLatin1Char('/'));
  QString name = part.mid(slash + 1);
  // A dot in first place is not taken for an extension, so such a name is kept whole.
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot > 0) name.truncate(dot);
  while (!name.isEmpty() && name.back().isDigit()) name.chop(1);
  if (name.isEmpty()) name = QStringLiteral("part");
  return part.left(slash + 1) + name;
}

// Headers, footers and images move to the usual Word locations wherever the source kept them;
// other parts keep their folder and base name.
QString NewNameFor(MergeState& st, const QString& srcPart, const QString& type) {
  QString base = FolderBase(srcPart);
  if (type == rel::Type("header")) base = QStringLiteral("/word/header");
  else if (type == rel::Type("footer")) base = QStringLiteral("/word/footer");
  else if (type == rel::Type("image")) base = QStringLiteral("/word/media/image");
  const QString name = st.ids.NewPartName(st.dst, base, partname::Extension(srcPart), st.reservedNames);
  // The part enters the target only at commit, so the name is reserved now or the next call could
  // pick it again.
  st.reservedNames.insert(partname::Key(name));
  return name;
}

bool IsStoryType(const QString& type) { return type == rel::Type("header") || type == rel::Type("footer"); }

// Stages a copy of a part once per merge and returns its new name. A story
// waits in st.pendingStories to be remapped; *fresh tells whether a newly
// staged part's own relationships remain to be copied.
QString StagePart(MergeState& st, const QString& srcPart, const QString& type, bool* fresh) {
  *fresh = false;
  // The folded key lets targets that differ only in letter case share one copy.
  const QString key = partname::Key(srcPart);
  if (auto it = st.partMap.constFind(key); it != st.partMap.constEnd()) return *it;
  const QString contentType = st.src.ContentType(srcPart);
  if (contentType.isEmpty())
    throw WordError(WordError::Damaged, QStringLiteral("%1: the part %2 has no content type").arg(st.fileName, srcPart));
  const QString name = NewNameFor(st, srcPart, type);
  // Mapped before its relationships are followed, so parts that refer to each other find the
  // existing entry and the walk ends.
  st.partMap.insert(key, name);
  StagedPart staged{name, contentType, {}, {}};
  if (IsStoryType(type)) {
    // Headers and footers are stories: their content is merged like the
    // body's, relative to the new part's own relationships (RemapRelationships
    // remaps the pending ones).
    staged.dom = std::make_shared<pugi::xml_document>();
    // A deep copy, so remapping the story leaves the source's DOM as it was.
    staged.dom->append_copy(st.src.Dom(srcPart).document_element());
    // parts.size() is the index the part takes in the push below. An index stays valid when the
    // vector grows; a pointer would not.
    st.pendingStories.emplace_back(st.parts.size(), srcPart);
    st.parts.push_back(staged);
    // *fresh stays false: a story's relationships get new ids through its XML, so CopyPart must
    // not also copy them under the old ones.
    return name;
  }
  // The bytes go over unchanged, which is why the relationships of such a part must keep their
  // ids.
  staged.bytes = st.src.Bytes(srcPart);
  st.parts.push_back(std::move(staged));
  *fresh = true;
  return name;
}

// Copies a part and, for a non-story part, the parts its relationships lead
// to; those keep their ids (the new part's relationship set is its own).
// The parts are followed depth first with a stack rather than by recursion:
// a chain of parts may be as long as the package.
QString CopyPart(MergeState& st, const QString& srcPart, const QString& type) {
  bool fresh = false;
  const QString name = StagePart(st, srcPart, type, &fresh);
  struct Frame {
    QString from, to;
    QVector<Relationship> items;
    qsizetype next = 0;
  };
  std::vector<Frame> stack;
  // With nothing fresh the stack stays empty and the existing copy's name is returned at once.
  if (fresh) stack.push_back({srcPart, name, st.src.Rels(srcPart).Items()});
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next == f.items.size()) {
      stack.pop_back();
      continue;
    }
    const Relationship r = f.items[f.next++];
    const QString from = f.from, to = f.to;  // f moves when the stack grows
    Relationship copy = r;
    if (!r.external) {
      if (r.targetPart.isEmpty() || !st.src.HasPart(r.targetPart)) RaiseMissing(st, r.id, from, r.target);
      bool childFresh = false;
      copy.targetPart = StagePart(st, r.targetPart, r.type, &childFresh);
      // Both ends may have new names, so the path is worked out afresh: from
      // "/word/charts/chart3.xml" to "/word/media/image7.png" it is "../media/image7.png".
      copy.target = partname::Relative(to, copy.targetPart);
      // Only a newly staged child is expanded; one staged before just gets the relationship
      // pointing to it.
      if (childFresh) stack.push_back({r.targetPart, copy.targetPart, st.src.Rels(r.targetPart).Items()});
    }
    st.rels.push_back({to, copy});
  }
  return name;
}

}  // namespace

// The first call for a part looks for the highest number among its relationships in the target and
// in staging; later calls only count on. With rId7 in the target and rId9 staged, the results are
// rId10, then rId11. Once the counter exists, staged ids are not scanned again, so further ones
// for that part must come from here.
QString NewRelId(MergeState& st, const QString& dstPart) {
  const QString key = partname::Key(dstPart);
  auto it = st.relCounter.find(key);
  if (it == st.relCounter.end()) {
    int max = 0;
    if (st.dst.HasPart(dstPart) || dstPart == QLatin1String("/")) max = st.dst.Rels(dstPart).HighestRIdNumber();
    for (const auto& s : st.rels)
      if (partname::Key(s.sourcePart) == key && s.rel.id.startsWith(QLatin1String("rId")))
        max = std::max(max, s.rel.id.mid(3).toInt());
    it = st.relCounter.emplace(key, max).first;
  }
  return QStringLiteral("rId%1").arg(++it->second);
}

void RemapRelationships(MergeState& st, pugi::xml_node subtree, const QString& srcPart, const QString& dstPart,
                        const StoryRemap& story) {
  // An id used several times in the subtree becomes one new relationship. Another call makes its
  // own relationship, but partMap still keeps the part itself to a single copy.
  QHash<QString, QString> done;  // source id -> new id, for this source/target pair
  Relationships& srcRels = st.src.Rels(srcPart);
  ForEachElement(subtree, [&](pugi::xml_node n) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
      if (!IsRelAttribute(a.name())) continue;
      const QString id = QString::fromUtf8(a.value());
      if (id.isEmpty()) continue;
      if (auto it = done.constFind(id); it != done.constEnd()) {
        a.set_value(it->toUtf8().constData());
        continue;
      }
      const Relationship* r = srcRels.ById(id);
      if (!r) RaiseMissing(st, id, srcPart, QStringLiteral("(no such relationship)"));
      // Type and external flag carry over; an external target also keeps its text.
      Relationship copy = *r;
      copy.id = NewRelId(st, dstPart);
      if (!r->external) {
        if (r->targetPart.isEmpty() || !st.src.HasPart(r->targetPart)) RaiseMissing(st, id, srcPart, r->target);
        copy.targetPart = CopyPart(st, r->targetPart, r->type);
        copy.target = partname::Relative(dstPart, copy.targetPart);
      }
      st.rels.push_back({dstPart, copy});
      done.insert(id, copy.id);
      a.set_value(copy.id.toUtf8().constData());
    }
  });
  // The stories staged meanwhile are remapped here, in turn, by the
  // outermost call only: a story relating further stories adds them to the
  // list instead of recursing.
  if (st.remappingStories) return;
  st.remappingStories = true;
  // Clears the flag even when story throws; otherwise later calls would leave their stories
  // pending.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{st.remappingStories};
  // The size is read anew on each pass because story may append further entries.
  for (size_t i = 0; i < st.pendingStories.size(); ++i) {
    // Copies: the lists grow meanwhile.
    const auto [index, from] = st.pendingStories[i];
    const QString to = st.parts[index].name;
    story(st.parts[index].dom->document_element(), from, to);
  }
  st.pendingStories.clear();
}

std::shared_ptr<pugi::xml_document> NewTargetPart(
    MergeState& st, const QString& base, QString* name, const QString& relType, const QString& contentType,
    const char* rootName, std::initializer_list<std::pair<const char*, const char*>> attributes) {
  QString part = QStringLiteral("/word/%1.xml").arg(base);
  if (st.dst.HasPart(part) || st.reservedNames.contains(partname::Key(part)))
    part = st.ids.NewPartName(st.dst, QStringLiteral("/word/") + base, QStringLiteral("xml"), st.reservedNames);
  st.reservedNames.insert(partname::Key(part));
  *name = part;
  auto dom = std::make_shared<pugi::xml_document>();
  pugi::xml_node root = dom->append_child(rootName);
  for (const auto& [attr, value] : attributes) root.append_attribute(attr) = value;
  // The staged part shares this DOM with the caller, so content added after the return still
  // reaches the package.
  st.parts.push_back({part, contentType, {}, dom});
  Relationship r;
  r.id = NewRelId(st, st.dstMain);
  r.type = relType;
  r.targetPart = part;
  r.target = partname::Relative(st.dstMain, part);
  st.rels.push_back({st.dstMain, r});
  return dom;
}

// ---------------------------------------------------------------- namespaces

namespace {

std::string PrefixOf(const char* qname) {
  const char* colon = std::strchr(qname, ':');
  return colon ? std::string(qname, colon) : std::string();
}

QSet<QString> Tokens(const char* list) {
  QSet<QString> out;
  // simplified() leaves single spaces: no pattern to compile on every merge.
  for (const QString& t : QString::fromUtf8(list).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts))
    out.insert(t);
  return out;
}

// An empty result means the root does not declare the prefix.
std::string DeclaredUri(const pugi::xml_node& root, const std::string& prefix) {
  if (!root) return {};
  return root.attribute(("xmlns:" + prefix).c_str()).value();
}

void RenamePrefix(pugi::xml_node subtree, const std::string& from, const std::string& to) {
  // The colon is part of the match, so renaming "w" leaves "w14:" names alone.
  const std::string old = from + ":";
  auto rename = [&](const char* name) -> std::string {
    return std::strncmp(name, old.c_str(), old.size()) == 0 ? to + ":" + (name + old.size()) : std::string();
  };
  ForEachElement(subtree, [&](pugi::xml_node n) {
    if (std::string r = rename(n.name()); !r.empty()) n.set_name(r.c_str());
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
      if (std::string r = rename(a.name()); !r.empty()) a.set_name(r.c_str());
  });
}

}  // namespace

void NoteNamespaces(MergeState& st, pugi::xml_node subtree, const pugi::xml_node& srcRoot, const QString& dstPart,
                    const pugi::xml_node& dstRoot) {
  std::set<std::string> used;
  ForEachElement(subtree, [&](pugi::xml_node n) {
    used.insert(PrefixOf(n.name()));
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
      const std::string p = PrefixOf(a.name());
      if (p == "xmlns") used.insert(a.name() + 6);  // declared inside: nothing to do, but keep it consistent
      else used.insert(p);
    }
  });
  const QSet<QString> srcIgnorable = Tokens(srcRoot.attribute("mc:Ignorable").value());
  const QString dstKey = partname::Key(dstPart);
  // The folded key is no longer the real spelling, so the name is kept for ApplyNamespaces.
  st.nsPartNames.insert(dstKey, dstPart);
  auto& needs = st.nsNeeds[dstKey];
  for (std::string p : used) {
    if (p.empty() || p == "xml" || p == "xmlns") continue;
    const std::string uri = DeclaredUri(srcRoot, p);
    if (uri.empty()) continue;  // declared inside the subtree, or not at all (left as it was)
    std::string target = p;
    const std::string have = DeclaredUri(dstRoot, p);
    auto staged = needs.find(p);
    // A clash can come from the target's root or from a subtree noted earlier whose declaration is
    // still waiting in needs.
    if ((!have.empty() && have != uri) || (staged != needs.end() && staged->second != uri)) {
      // The target binds this prefix to another namespace: use a free one.
      for (int n = 1;; ++n) {
        target = p + "_" + std::to_string(n);
        const std::string h = DeclaredUri(dstRoot, target);
        auto s = needs.find(target);
        // A candidate already bound to the same URI is accepted, so a second subtree with the same
        // clash gets the same prefix, say "x_1", instead of "x_2".
        if ((h.empty() || h == uri) && (s == needs.end() || s->second == uri)) break;
      }
      RenamePrefix(subtree, p, target);
    }
    needs[target] = uri;
    // mc:Ignorable lists prefixes, so the entry must carry the renamed one.
    if (srcIgnorable.contains(QString::fromStdString(p))) st.ignorable[dstKey].insert(target);
  }
}

void CommitParts(MergeState& st) {
  // Parts go in before relationships, since a relationship's source may itself be a part staged in
  // this merge.
  for (const StagedPart& p : st.parts) st.dst.PutPart(p.name, p.contentType, p.dom ? xml::Serialize(*p.dom) : p.bytes);
  for (const StagedRel& r : st.rels) st.dst.Rels(r.sourcePart).Add(r.rel);
}

void ApplyNamespaces(MergeState& st) {
  for (const auto& [key, needs] : st.nsNeeds) {
    const QString part = st.nsPartNames.value(key);
    if (part.isEmpty() || !st.dst.HasPart(part)) continue;
    pugi::xml_node root = st.dst.Dom(part).document_element();
    bool changed = false;
    for (const auto& [prefix, uri] : needs) {
      const std::string attr = "xmlns:" + prefix;
      // Skipping is correct because NoteNamespaces renamed any prefix that the root binds to a
      // different URI.
      if (root.attribute(attr.c_str())) continue;
      root.append_attribute(attr.c_str()) = uri.c_str();
      changed = true;
    }
    auto ign = st.ignorable.find(key);
    if (ign != st.ignorable.end() && !ign->second.empty()) {
      // The mc:Ignorable attribute needs its own prefix declared on the root.
      if (!root.attribute("xmlns:mc")) root.append_attribute("xmlns:mc") = ns::mc;
      pugi::xml_attribute list = root.attribute("mc:Ignorable");
      if (!list) list = root.append_attribute("mc:Ignorable");
      QSet<QString> have = Tokens(list.value());
      // Extends the original string instead of joining the set, which has no order, so the
      // existing entries stay as written.
      QString value = QString::fromUtf8(list.value());
      for (const std::string& p : ign->second) {
        if (have.contains(QString::fromStdString(p))) continue;
        value += (value.isEmpty() ? QString() : QStringLiteral(" ")) + QString::fromStdString(p);
      }
      if (value != QString::fromUtf8(list.value())) {
        list.set_value(value.toUtf8().constData());
        changed = true;
      }
    }
    // A part whose root already had everything is not marked for rewriting.
    if (changed) st.dst.MarkDirty(part);
  }
}

}  // namespace word::ooxml::partcopy
