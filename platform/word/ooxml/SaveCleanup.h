// Clean-up at save. A document that is emptied and refilled (the working
// document) would otherwise carry the notes, comments, lists, images,
// headers and other parts of every document it held before. Only what was
// referenced at some point while the document was open and no longer is
// gets removed; what a file already held unreferenced is left alone, so an
// unchanged file stays byte for byte. Styles, settings, the theme and other
// structural parts are never removed. Ids are not compacted.
#pragma once

#include <QSet>
#include <QString>

#include <memory>

namespace word::ooxml {

class Package;

// What was unreferenced before the first change.
struct CleanupBaseline {
  QSet<QString> items;  // "footnote:3", "num:7", "rel:/word/document.xml#rId9", "part:/word/media/image1.png"
  bool valid = true;    // false: the document could not be scanned; nothing is removed
};

namespace cleanup {

std::shared_ptr<CleanupBaseline> TakeBaseline(Package& pkg, const QString& mainPart);

// Removes what became unreferenced since the baseline; returns whether
// anything was removed.
bool Run(Package& pkg, const QString& mainPart, const CleanupBaseline& baseline);

}  // namespace cleanup
}  // namespace word::ooxml
