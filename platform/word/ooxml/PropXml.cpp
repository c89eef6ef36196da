/*
 * Reads and writes property elements through pugixml handles, where a missing node or attribute is
 * a null handle that tests false, so absent XML reads as off or as the caller's fallback.
 */
#include "PropXml.h"

#include "WordError.h"

#include <cstring>

namespace word::ooxml::props {

namespace {

bool IsOffText(const char* v) {
  return std::strcmp(v, "0") == 0 || std::strcmp(v, "false") == 0 || std::strcmp(v, "off") == 0;
}

}  // namespace

bool IsOn(const pugi::xml_node& element) {
  if (!element) return false;
  const pugi::xml_attribute val = element.attribute("w:val");
  return !val || !IsOffText(val.value());
}

bool IsOnAttr(const pugi::xml_attribute& attr) { return attr && !IsOffText(attr.value()); }

bool SetOn(pugi::xml_node parent, const SchemaOrder& order, const char* qname, bool on) {
  pugi::xml_node el = parent.child(qname);
  // An explicit off such as w:val="0" already counts as off, so turning it off again leaves the
  // element in place and reports no change.
  if (IsOn(el) == on) return false;
  if (!on) {
    parent.remove_child(el);
    return true;
  }
  if (!el) el = order.Insert(parent, qname);
  // An element that was present but off becomes on by losing its w:val, since a bare element reads
  // as on.
  el.remove_attribute("w:val");
  return true;
}

int IntAttr(const pugi::xml_node& element, const char* attr, int fallback) {
  const pugi::xml_attribute a = element.attribute(attr);
  // The fallback covers a missing attribute only; pugixml reads text that is not a number as 0.
  return a ? a.as_int(fallback) : fallback;
}

void SetIntAttr(pugi::xml_node element, const char* attr, int value) {
  pugi::xml_attribute a = element.attribute(attr);
  if (!a) a = element.append_attribute(attr);
  a.set_value(value);
}

int IndexOf(std::initializer_list<const char*> names, const char* value, int fallback) {
  int i = 0;
  for (const char* n : names) {
    if (std::strcmp(n, value) == 0) return i;
    ++i;
  }
  return fallback;
}

const char* NameAt(std::initializer_list<const char*> names, int index) {
  if (index < 0 || index >= int(names.size())) return nullptr;
  return names.begin()[index];
}

void RaiseOutOfRange(const char* property, double value) {
  throw WordError(WordError::OutOfRange,
                  QStringLiteral("Value out of range: %1 cannot be %2.").arg(QLatin1String(property)).arg(value));
}

}  // namespace word::ooxml::props
