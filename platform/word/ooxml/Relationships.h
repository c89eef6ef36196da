// The relationships of one source part (or of the package itself), as read
// from and written to its .rels part. Internal targets are resolved to part
// names; external ones (TargetMode="External") are kept as written and
// never resolved.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <pugixml.hpp>

namespace word::ooxml {

struct Relationship {
  QString id;
  QString type;
  QString target;      // as written
  bool external = false;
  QString targetPart;  // resolved part name ("" for external or unresolvable)
};

class Relationships {
public:
  explicit Relationships(QString source);  // "/" for the package

  // Parses a .rels part; raises WordError(Damaged) when it is not one, or an
  // Id is missing or repeated.
  void Load(const QByteArray& bytes, const QString& relsPart);

  const QString& Source() const { return FSource; }
  const QVector<Relationship>& Items() const { return FItems; }
  const Relationship* ById(const QString& id) const;
  // The first relationship of that type, or nullptr.
  const Relationship* FirstOfType(const QString& type) const;

  // The highest n of the Ids "rId<n>" (0 when none); kept up to date as
  // relationships are added, so a merge adding hundreds of them stays linear.
  int HighestRIdNumber() const;
  // Adds an internal relationship to part (Id "rId<max+1>"); returns the Id.
  QString AddInternal(const QString& type, const QString& part);
  QString AddExternal(const QString& type, const QString& target);
  // Adds a relationship with the id it has (the caller chose a free one).
  void Add(const Relationship& r);
  void Remove(const QString& id);

  bool Changed() const { return FChanged; }
  void SetChanged(bool on) { FChanged = on; }
  bool Empty() const { return FItems.isEmpty(); }
  QByteArray Serialize() const;

private:
  QString NextId() const;
  void Append(const Relationship& r);
  QString FSource;
  QVector<Relationship> FItems;
  mutable int FHighestRId = -1;  // -1: not known yet
  bool FChanged = false;
};

}  // namespace word::ooxml
