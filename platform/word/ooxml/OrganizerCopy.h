// Application.OrganizerCopy for styles: copies one named style from a
// document (open, or a file read without events) into an open document.
// The target's same-named style of the same type is replaced but keeps its
// id, so references stay valid; otherwise the style is added with its own
// id when free. Styles it builds on and lists it uses come along, never
// overwriting. Source files are read once and kept while their size and
// time stay the same (callers copy a template's styles one by one).
#pragma once

#include <QDateTime>
#include <QString>

#include <map>
#include <memory>

namespace word::ooxml {

class ApplicationImpl;
class Package;

class OrganizerSources {
public:
  // The package of the file at a canonical path (read again when changed).
  Package& Get(const QString& path, QString* mainPart);

private:
  struct Entry {
    qint64 size = -1;
    QDateTime modified;
    std::shared_ptr<Package> pkg;
    QString mainPart;
  };
  std::map<QString, Entry> FEntries;
};

void OrganizerCopyStyle(ApplicationImpl& app, OrganizerSources& sources, const QString& source,
                        const QString& destination, const QString& name, int object);

}  // namespace word::ooxml
