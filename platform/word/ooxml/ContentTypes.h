// The package's [Content_Types].xml: Default entries by extension and
// Override entries by part name. Kept as its DOM, so an unchanged file is
// written back as it was (raw), and a changed one keeps what it had.
#pragma once

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

namespace word::ooxml {

class ContentTypes {
public:
  // Parses the file; raises WordError(Damaged) when it is not one.
  void Load(const QByteArray& bytes);
  // An empty table (new packages).
  void Clear();
  // Becomes a copy of other.
  void CopyFrom(const ContentTypes& other);

  // Override, else Default by extension, else "".
  QString TypeOf(const QString& part) const;
  bool HasOverride(const QString& part) const;
  QString DefaultFor(const QString& extension) const;

  void SetOverride(const QString& part, const QString& type);
  void RemoveOverride(const QString& part);
  void SetDefault(const QString& extension, const QString& type);
  // A part of this type gets a Default when its extension has none, an
  // Override when the Default says otherwise.
  void Assign(const QString& part, const QString& type);
  // Part names of every Override (validator, tests).
  QStringList OverrideParts() const;

  bool Changed() const { return FChanged; }
  void SetChanged(bool on) { FChanged = on; }
  QByteArray Serialize() const;

private:
  pugi::xml_node Root();
  pugi::xml_node FindOverride(const QString& part) const;
  pugi::xml_node FindDefault(const QString& extension) const;

  pugi::xml_document FDoc;
  bool FChanged = false;
};

}  // namespace word::ooxml
