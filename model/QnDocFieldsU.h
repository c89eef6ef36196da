// The field table of TQnDoc: each scalar property by name, with its kind, a
// getter and (unless read-only) a setter, for code that moves documents
// to and from other forms (JSON, rows) by name. Tree links, tags, search
// hits and the drag-out paths are not in it.
#pragma once

#include <QString>
#include <QVariant>

#include <vector>

class TQnDoc;

enum class TQnFieldKind { fkText, fkInt32, fkInt64, fkBool, fkDateTime, fkFloat, fkEnum };

struct TQnDocField {
  const char* Name;
  TQnFieldKind Kind;
  QVariant (*Get)(const TQnDoc&);
  void (*Set)(TQnDoc&, const QVariant&);  // nullptr for read-only fields
};

// In the declaration order of the properties.
const std::vector<TQnDocField>& QnDocFields();
const TQnDocField* FindQnDocField(const QString& aName);
