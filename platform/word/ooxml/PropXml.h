// Reading and writing the small property elements of section and settings
// XML: on/off elements, lengths in twips, and enumerations stored as names.
#pragma once

#include "SchemaOrder.h"

#include <QString>

#include <pugixml.hpp>

#include <cmath>
#include <initializer_list>

namespace word::ooxml::props {

// An on/off element: present and not w:val = "0", "false" or "off".
bool IsOn(const pugi::xml_node& element);
// Same for an on/off attribute ("1", "true", "on").
bool IsOnAttr(const pugi::xml_attribute& attr);
// Adds (as a bare element, in schema order) or removes the element;
// returns whether anything changed.
bool SetOn(pugi::xml_node parent, const SchemaOrder& order, const char* qname, bool on);

// Word's Long booleans.
inline int WordBool(bool on) { return on ? -1 : 0; }

// Lengths: points are twips / 20 as Word's 32-bit float; a set value is
// stored rounded to whole twips.
inline float Points(int twips) { return float(twips) / 20.0f; }
inline int Twips(float points) { return int(std::lround(double(points) * 20.0)); }
int IntAttr(const pugi::xml_node& element, const char* attr, int fallback);
void SetIntAttr(pugi::xml_node element, const char* attr, int value);

// The position of a stored name in names, or fallback.
int IndexOf(std::initializer_list<const char*> names, const char* value, int fallback);
// names[index], or nullptr when index is outside.
const char* NameAt(std::initializer_list<const char*> names, int index);

// Raises WordError(OutOfRange) naming the property and the value.
[[noreturn]] void RaiseOutOfRange(const char* property, double value);

}  // namespace word::ooxml::props
