// An independent check of a .docx package, used as a judge by the tests and
// by the qn-docx-validate command. It reads the zip and the XML itself
// (libzip and pugixml directly), so a fault in the layer's own package code
// cannot hide itself.
//
// Errors: unreadable zip or repeated names; parts without a content type and
// Overrides without a part; relationship Ids repeated or invalid, internal
// targets missing, r:* and o:relid attributes that do not resolve; XML that
// is malformed or has a DOCTYPE; prefixes used (or listed in mc:Ignorable)
// without a declaration; bookmark ids repeated or unpaired; note and comment
// references to undefined ids, repeated note or comment ids; wp:docPr ids and
// w14:paraIds repeated; numbering ids used but undefined or repeated; style
// ids repeated.
// Warnings: style references to undefined styles, notes nobody refers to,
// repeated bookmark names, children of w:pPr, w:rPr, w:sectPr and w:settings
// out of schema order.
#pragma once

#include <QString>
#include <QStringList>

namespace wordtest {

struct ValidationReport {
  QStringList errors;
  QStringList warnings;
  bool Ok() const { return errors.isEmpty(); }
  QString ToString() const;
};

ValidationReport ValidatePackage(const QString& path);

// Warnings of after that before did not have (tests require none).
QStringList NewWarnings(const ValidationReport& before, const ValidationReport& after);

}  // namespace wordtest
