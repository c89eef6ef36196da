// The document property parts: docProps/core.xml (title, author, dates,
// revision) and docProps/app.xml (the writing application and statistics).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace word::ooxml {

class Package;

namespace docprops {

inline constexpr const char* kCorePart = "/docProps/core.xml";
inline constexpr const char* kAppPart = "/docProps/app.xml";
inline constexpr const char* kApplicationName = "Quillnest";

// "2026-01-01T12:00:00Z"
QString W3cdtf(const QDateTime& utc);
// Word's form of a version: "16.0" -> "16.0000".
QString AppVersion(const QString& version);

// Fresh parts: empty title and creator, revision 1, created = modified = now.
QByteArray NewCore(const QDateTime& now);
// Statistics of the empty document (1 page, 0 words, 1 line, 0 paragraphs).
QByteArray NewApp(const QString& version);

// At save: modified = now, a numeric revision counts up; the part (with its
// relationship and content type) is created when missing.
void TouchCore(Package& pkg, const QDateTime& now);
// The statistics app.xml carries (ours at every save: values written by
// other programs are not trusted).
struct AppStatistics {
  int pages = 1, words = 0, characters = 0, charactersWithSpaces = 0, lines = 1, paragraphs = 0;
};

// At save: Application and AppVersion are ours, and so are the statistics
// when given; other elements are kept. The part is created when missing.
void TouchApp(Package& pkg, const QString& version, const std::optional<AppStatistics>& stats = std::nullopt);

// Replaces both parts by fresh ones (a document made from a template).
void Reset(Package& pkg, const QString& version, const QDateTime& now);

}  // namespace docprops
}  // namespace word::ooxml
