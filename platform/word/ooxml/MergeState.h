// The staging area of one merge: everything that will go into the target
// document, prepared without touching it. Reading the source, resolving
// its relationships and choosing every id happen here; only when all of it
// succeeded is the staging committed, so a merge inserts everything or
// nothing.
#pragma once

#include "MergeIds.h"
#include "XmlWalk.h"
#include "Relationships.h"
#include "SourcePartCache.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace word::ooxml {

class Package;

// What to copy: body blocks of a source package (a file, or a range of an
// open document) and the section properties that describe their end.
struct MergeSource {
  Package* pkg = nullptr;
  QString mainPart;
  QString fileName;                     // for messages and the report
  std::vector<pugi::xml_node> blocks;   // children of the source body (or synthesised)
  pugi::xml_node finalSectPr;           // may be null
  bool isFile = true;                   // document properties travel only with files
};

struct StagedPart {
  QString name;
  QString contentType;
  QByteArray bytes;                     // raw copy, or the serialised remapped DOM
  std::shared_ptr<pugi::xml_document> dom;  // story parts: serialised at commit
};

struct StagedRel {
  QString sourcePart;                   // in the target package
  Relationship rel;
};

struct MergeState {
  MergeState(Package& s, QString sMain, Package& d, QString dMain)
      : src(s), srcMain(std::move(sMain)), dst(d), dstMain(std::move(dMain)) {}

  Package& src;
  QString srcMain;
  Package& dst;
  QString dstMain;
  QString fileName;
  MergeIds ids;  // a working copy; becomes the document's at commit
  sourcecache::Holder sharedParts;  // the source's parts read through the cache

  pugi::xml_document scratch;  // copies of everything that will be inserted
  pugi::xml_node Holder(const char* name) {
    pugi::xml_node root = scratch.document_element();
    if (!root) root = scratch.append_child("merge");
    pugi::xml_node h = root.child(name);
    return h ? h : root.append_child(name);
  }

  // source id -> target id
  QHash<QString, QString> styleMap;
  QHash<QString, QString> numMap;
  QHash<QString, QString> abstractNumMap;
  QHash<int, int> footnoteMap, endnoteMap, commentMap, bookmarkIdMap, revisionMap, sdtMap;
  QHash<QString, QString> bookmarkRename;   // clashing names
  QSet<QString> droppedBookmarkNames;       // "_GoBack" when the target has one
  QHash<QString, QString> paraIdMap;        // hex, for commentsExtended

  // Staged definitions (nodes in scratch).
  std::vector<pugi::xml_node> newStyles;
  std::vector<pugi::xml_node> replacedStyles;  // OrganizerCopy: keep the target's id
  std::vector<pugi::xml_node> newAbstractNums, newNums, newPicBullets;
  QHash<QString, QString> picBulletMap;

  // Parts: source part -> new target part; the parts and relationships to add.
  QHash<QString, QString> partMap;
  QSet<QString> reservedNames;              // keys of staged part names
  std::vector<StagedPart> parts;
  std::vector<StagedRel> rels;
  std::map<QString, int> relCounter;        // target part key -> last rId number
  QSet<QString> headerFooterSources;        // source parts copied as stories
  // Stories staged but not remapped yet (indices into parts), remapped in
  // turn by the outermost relationship remap: stories that relate further
  // stories do not recurse (PartCopy.cpp).
  std::vector<std::pair<size_t, QString>> pendingStories;  // (index into parts, source part)
  bool remappingStories = false;

  // Namespace declarations each target part needs: prefix -> URI; and the
  // prefixes its mc:Ignorable must list.
  std::map<QString, std::map<std::string, std::string>> nsNeeds;
  QHash<QString, QString> nsPartNames;  // the keys above -> the part names
  std::map<QString, std::set<std::string>> ignorable;

  // Comment extras: reply and done state, authors.
  std::vector<pugi::xml_node> newCommentEx, newPeople;
  QString commentsExPart, peoplePart;       // in the target (existing or staged)
  bool removeCommentIds = false;
  QSet<QString> settingsNotePr;             // "w:footnotePr"/"w:endnotePr" to add to settings

  QStringList notes;  // for the report
  // Styles the target kept although the source defines them differently
  // (display names); those whose list numbering was lost with them.
  QStringList keptStyles, keptNumberedStyles;
};

}  // namespace word::ooxml
