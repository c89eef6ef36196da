/*
 * Reads and writes the numbering and placement options of footnotes or endnotes through one
 * table-driven pair, Get and Set. Each option is a Property constant that gives its child element,
 * its two defaults and the conversions between stored text and number, and the public accessors
 * only pick the constant. Get stops at the first place that stores the option, while Set converts
 * and checks the value before it touches the document. FEndnotes selects the element name, the
 * default and, for the location, the list of names.
 */
#include "NoteOptionsImpl.h"

#include "DocumentImpl.h"
#include "PropXml.h"
#include "SectionList.h"
#include "SettingsPart.h"
#include "Xml.h"

#include <algorithm>

namespace word::ooxml {

namespace {

// Children of w:footnotePr / w:endnotePr in schema order.
const SchemaOrder& NotePrOrder() {
  // Built on first use and then shared. Set passes through it so that a newly created child lands
  // in its schema position instead of at the end.
  static const SchemaOrder order({"w:pos", "w:numFmt", "w:numStart", "w:numRestart", "w:footnote|w:endnote"});
  return order;
}

// Pairs a number with its w:numFmt name. The numbers have a gap (4 is followed by 9), so both
// directions search the table instead of using the position as the value.
struct NumberStyle {
  int value;
  const char* name;
};
const NumberStyle kNumberStyles[] = {{0, "decimal"},     {1, "upperRoman"},  {2, "lowerRoman"},
                                     {3, "upperLetter"}, {4, "lowerLetter"}, {9, "chicago"}};

}  // namespace

// How one property is stored: its child element, and how its w:val maps
// to Word's number (names, or a number when names is empty).
struct NoteOptionsImpl::Property {
  const char* name;
  const char* child;
  // Returned by Get when neither a section nor the settings store the option.
  int footnoteDefault, endnoteDefault;
  // The fallback is the default for the note kind. A decoder may ignore it and use a fixed value
  // for text it does not know.
  int (*decode)(const char* val, bool endnotes, int fallback);
  QString (*encode)(int value, bool endnotes);  // "" when the value is not allowed
};

namespace {

// In these three lists the position is the number: "beneathText" is 1 for footnotes and "docEnd"
// is 1 for endnotes. Reordering a list would change the meaning of the values callers pass.
const std::initializer_list<const char*> kFootnotePos{"pageBottom", "beneathText"};
const std::initializer_list<const char*> kEndnotePos{"sectEnd", "docEnd"};
const std::initializer_list<const char*> kRestart{"continuous", "eachSect", "eachPage"};

// Turns a null name into the empty string that Set takes as a refusal.
QString NameOrEmpty(const char* name) { return name ? QLatin1String(name) : QString(); }

const NoteOptionsImpl::Property kLocation{
    "Location", "w:pos", 0, 1,
    [](const char* v, bool end, int fallback) { return props::IndexOf(end ? kEndnotePos : kFootnotePos, v, fallback); },
    [](int v, bool end) { return NameOrEmpty(props::NameAt(end ? kEndnotePos : kFootnotePos, v)); }};
const NoteOptionsImpl::Property kNumberingRule{
    "NumberingRule", "w:numRestart", 0, 0,
    [](const char* v, bool, int) { return props::IndexOf(kRestart, v, 0); },
    [](int v, bool) { return NameOrEmpty(props::NameAt(kRestart, v)); }};
// Any whole number is accepted on reading, but only 0 to 32767 on writing. Text that is not a
// number, such as "x", reads as the default 1.
const NoteOptionsImpl::Property kStartingNumber{
    "StartingNumber", "w:numStart", 1, 1,
    [](const char* v, bool, int fallback) {
      bool ok = false;
      const int n = QString::fromUtf8(v).toInt(&ok);
      return ok ? n : fallback;
    },
    [](int v, bool) { return v >= 0 && v <= 32767 ? QString::number(v) : QString(); }};
const NoteOptionsImpl::Property kNumberStyle{
    "NumberStyle", "w:numFmt", 0, 2,
    [](const char* v, bool, int) {
      for (const auto& s : kNumberStyles)
        if (QLatin1String(s.name) == QLatin1String(v)) return s.value;
      // An unlisted format reads as 0 for both kinds. The endnote default 2 applies only when
      // w:numFmt is absent.
      return 0;
    },
    [](int v, bool) {
      for (const auto& s : kNumberStyles)
        if (s.value == v) return QString(QLatin1String(s.name));
      return QString();
    }};

}  // namespace

// The range end is exclusive, so the last position looked up is end - 1: a range from 10 to 20
// asks for the sections at 10 and 19. An empty range at 10 would give 9, and the max keeps it at
// 10.
std::vector<pugi::xml_node> NoteOptionsImpl::SectPrsInRange() {
  StoryIndex& ix = FDoc->Index();
  const int first = sections::At(ix, FRange->start);
  const int last = sections::At(ix, std::max(FRange->start, FRange->end - 1));
  std::vector<pugi::xml_node> out;
  for (int j = first; j <= last; ++j)
    if (pugi::xml_node sp = sections::SectPr(ix, j)) out.push_back(sp);
  return out;
}

// The chained child calls need no checks, because pugixml returns a null node when asked for a
// child of a null node.
int NoteOptionsImpl::Get(const Property& p) {
  const int fallback = FEndnotes ? p.endnoteDefault : p.footnoteDefault;
  for (const pugi::xml_node& sp : SectPrsInRange())
    if (pugi::xml_node c = sp.child(Element()).child(p.child)) return p.decode(c.attribute("w:val").value(), FEndnotes, fallback);
  if (pugi::xml_node c = SettingsPart(*FDoc).Find(Element()).child(p.child))
    return p.decode(c.attribute("w:val").value(), FEndnotes, fallback);
  return fallback;
}

void NoteOptionsImpl::Set(const Property& p, int value) {
  // An empty result means the value has no stored form. For number style 5 no table entry matches,
  // so the error is raised before anything is written.
  const QString val = p.encode(value, FEndnotes);
  if (val.isEmpty()) props::RaiseOutOfRange(p.name, value);
  if (Get(p) == value) return;
  auto write = [&](pugi::xml_node notePr) {
    pugi::xml_node c = NotePrOrder().Ensure(notePr, p.child);
    xml::SetAttr(c, "w:val", val);
  };
  SettingsPart settings(*FDoc);
  write(settings.Ensure(Element()));
  settings.Changed();
  std::vector<pugi::xml_node> own;
  // Sections without a note element are left alone, since Get passes over them and finds the value
  // just written to the settings.
  for (const pugi::xml_node& sp : SectPrsInRange())
    if (sp.child(Element())) own.push_back(sp);
  if (own.empty()) return;
  // Only section properties change here and no text moves, hence the zero span.
  FDoc->Edit(nullptr, [&](StoryIndex&) {
    for (pugi::xml_node sp : own) write(sp.child(Element()));
    return EditSpan{0, 0, 0};
  });
}

int NoteOptionsImpl::Location() { return Get(kLocation); }
void NoteOptionsImpl::SetLocation(int v) { Set(kLocation, v); }
int NoteOptionsImpl::NumberingRule() { return Get(kNumberingRule); }
void NoteOptionsImpl::SetNumberingRule(int v) { Set(kNumberingRule, v); }
int NoteOptionsImpl::StartingNumber() { return Get(kStartingNumber); }
void NoteOptionsImpl::SetStartingNumber(int v) { Set(kStartingNumber, v); }
int NoteOptionsImpl::NumberStyle() { return Get(kNumberStyle); }
void NoteOptionsImpl::SetNumberStyle(int v) { Set(kNumberStyle, v); }

}  // namespace word::ooxml
