/*
 * Looks up the fixed prefix of a namespace URI and builds or tests relationship and content types.
 * The lookup scans one table, built on first use and shared by later calls; the rest joins or
 * compares strings with the header's constants.
 */
#include "XmlNames.h"

#include <cstring>

namespace word::ooxml {

const std::vector<CanonicalPrefix>& CanonicalPrefixes() {
  static const std::vector<CanonicalPrefix> list = {
      {"w", ns::w},     {"r", ns::r},     {"wp", ns::wp},   {"a", ns::a},
      {"pic", ns::pic}, {"mc", ns::mc},   {"w14", ns::w14}, {"w15", ns::w15},
      {"v", ns::v},     {"o", ns::o},     {"b", ns::b},     {"ds", ns::ds},
      {"cp", ns::cp},   {"dc", ns::dc},   {"dcterms", ns::dcterms},
  };
  return list;
}

const char* CanonicalPrefixOf(const char* uri) {
  // The match is exact, and uri must not be null because strcmp reads it.
  for (const auto& c : CanonicalPrefixes())
    if (std::strcmp(c.uri, uri) == 0) return c.prefix;
  return nullptr;
}

QString rel::Type(const char* name) { return QString::fromLatin1(base) + QString::fromLatin1(name); }

QString ct::Wml(const char* name) { return QString::fromLatin1(wmlBase) + QString::fromLatin1(name); }

bool ct::IsWordMain(const QString& type) {
  return type == QLatin1String(documentMain) || type == QLatin1String(templateMain) ||
         type == QLatin1String(documentMacro) || type == QLatin1String(templateMacro);
}

}  // namespace word::ooxml
