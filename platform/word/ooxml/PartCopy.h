// Carrying relationships, the parts they target and namespace declarations
// from a source package into a merge's staging. Every attribute in the
// relationships namespace (r:id, r:embed, r:link, r:dm, ...) and every
// o:relid of copied XML is a relationship of the part the XML came from:
// external targets get a new relationship of the same type, internal ones
// are copied part by part with their own relationships (once per merge),
// whatever their type, so nothing is left behind for being unknown.
#pragma once

#include "MergeState.h"

#include <functional>

namespace word::ooxml::partcopy {

// Copies a header or footer as a story: its content is remapped like the
// body's (styles, lists, ids) with relationships relative to the new part.
using StoryRemap = std::function<void(pugi::xml_node root, const QString& srcPart, const QString& dstPart)>;

// Rewrites the relationship attributes of subtree, which came from srcPart,
// as relationships of dstPart (a part of the target package, existing or
// staged). Headers and footers the subtree leads to are remapped with story
// before the outermost call returns. Raises WordError(Damaged) for an id srcPart does not define or a
// target part missing from the source, and for a part without a content type.
void RemapRelationships(MergeState& st, pugi::xml_node subtree, const QString& srcPart, const QString& dstPart,
                        const StoryRemap& story);

// A new relationship id for a target part ("rId<max+1>").
QString NewRelId(MergeState& st, const QString& dstPart);

// Stages a new target part "/word/<base>.xml" (numbered when taken),
// related from the main part; *name receives its name. Returns its DOM
// (a root element with the given attributes), serialised at commit.
std::shared_ptr<pugi::xml_document> NewTargetPart(
    MergeState& st, const QString& base, QString* name, const QString& relType, const QString& contentType,
    const char* rootName, std::initializer_list<std::pair<const char*, const char*>> attributes);

// Records the declarations the prefixes used in subtree need (taken from
// the source part's root) for the target part; a prefix the target binds to
// another namespace is renamed in subtree. srcRoot: the source part's root.
void NoteNamespaces(MergeState& st, pugi::xml_node subtree, const pugi::xml_node& srcRoot, const QString& dstPart,
                    const pugi::xml_node& dstRoot);

// Commit: adds the staged parts and relationships to the target.
void CommitParts(MergeState& st);

// Commit: declares what NoteNamespaces recorded on the target parts' roots.
void ApplyNamespaces(MergeState& st);

}  // namespace word::ooxml::partcopy
