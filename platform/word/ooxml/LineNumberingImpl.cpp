#include "LineNumberingImpl.h"

#include "DocumentImpl.h"
#include "PropXml.h"
#include "SectionList.h"

#include <set>

namespace word::ooxml {

namespace {

const std::initializer_list<const char*> kRestart{"continuous", "newSection", "newPage"};

LineNumberingValues Read(const pugi::xml_node& el) {
  LineNumberingValues v;
  if (!el) return v;
  v.countBy = std::max(1, props::IntAttr(el, "w:countBy", 1));
  v.startingNumber = props::IntAttr(el, "w:start", 0) + 1;
  v.distance = props::Points(props::IntAttr(el, "w:distance", 0));
  if (const pugi::xml_attribute r = el.attribute("w:restart")) v.restartMode = props::IndexOf(kRestart, r.value(), 2);
  return v;
}

void Write(pugi::xml_node sp, const LineNumberingValues& v) {
  pugi::xml_node el = SchemaOrder::SectPr().Ensure(sp, "w:lnNumType");
  props::SetIntAttr(el, "w:countBy", v.countBy);
  el.remove_attribute("w:start");
  if (v.startingNumber != 1) props::SetIntAttr(el, "w:start", v.startingNumber - 1);
  el.remove_attribute("w:distance");
  if (props::Twips(v.distance) != 0) props::SetIntAttr(el, "w:distance", props::Twips(v.distance));
  el.remove_attribute("w:restart");
  el.append_attribute("w:restart") = props::NameAt(kRestart, v.restartMode);
}

void Validate(const LineNumberingValues& v) {
  if (v.countBy < 1 || v.countBy > 100) props::RaiseOutOfRange("CountBy", v.countBy);
  if (v.startingNumber < 1 || v.startingNumber > 32767) props::RaiseOutOfRange("StartingNumber", v.startingNumber);
  if (v.restartMode < 0 || v.restartMode > 2) props::RaiseOutOfRange("RestartMode", v.restartMode);
  if (props::Twips(v.distance) < 0 || props::Twips(v.distance) > 31680)
    props::RaiseOutOfRange("DistanceFromText", v.distance);
}

}  // namespace

void PurgePendingLineNumbering(PendingLineNumbering& pending, StoryIndex& ix) {
  std::set<const void*> live;
  for (const pugi::xml_node& k : sections::Keys(ix)) live.insert(k.internal_object());
  for (auto it = pending.begin(); it != pending.end();) it = live.count(it->first) ? std::next(it) : pending.erase(it);
}

const void* LineNumberingImpl::Key() { return sections::Key(FRef.Story(), FRef.Index()).internal_object(); }

bool LineNumberingImpl::IsActive() {
  const pugi::xml_node el = FRef.SectPr().child("w:lnNumType");
  return el && props::IntAttr(el, "w:countBy", 0) >= 1;
}

LineNumberingValues LineNumberingImpl::Values() {
  if (IsActive()) return Read(FRef.SectPr().child("w:lnNumType"));
  const PendingLineNumbering& pending = FRef.Doc().S().pendingLineNumbering;
  const auto it = pending.find(Key());
  return it != pending.end() ? it->second : Read(FRef.SectPr().child("w:lnNumType"));
}

void LineNumberingImpl::Change(const std::function<void(LineNumberingValues&)>& change) {
  const LineNumberingValues current = Values();
  LineNumberingValues next = current;
  change(next);
  Validate(next);
  if (next == current) return;
  if (IsActive()) FRef.ChangeSectPr([&](pugi::xml_node sp) { Write(sp, next); });
  else FRef.Doc().S().pendingLineNumbering[Key()] = next;
}

int LineNumberingImpl::Active() { return props::WordBool(IsActive()); }

void LineNumberingImpl::SetActive(int on) {
  if ((on != 0) == IsActive()) return;
  const LineNumberingValues v = Values();
  if (on) {
    FRef.ChangeSectPr([&](pugi::xml_node sp) { Write(sp, v); });
    FRef.Doc().S().pendingLineNumbering.erase(Key());
  } else {
    FRef.ChangeSectPr([&](pugi::xml_node sp) { sp.remove_child("w:lnNumType"); });
    FRef.Doc().S().pendingLineNumbering[Key()] = v;
  }
}

int LineNumberingImpl::CountBy() { return Values().countBy; }
void LineNumberingImpl::SetCountBy(int value) { Change([&](LineNumberingValues& v) { v.countBy = value; }); }
int LineNumberingImpl::StartingNumber() { return Values().startingNumber; }
void LineNumberingImpl::SetStartingNumber(int value) {
  Change([&](LineNumberingValues& v) { v.startingNumber = value; });
}
float LineNumberingImpl::DistanceFromText() { return Values().distance; }
void LineNumberingImpl::SetDistanceFromText(float points) {
  Change([&](LineNumberingValues& v) { v.distance = props::Points(props::Twips(points)); });
}
int LineNumberingImpl::RestartMode() { return Values().restartMode; }
void LineNumberingImpl::SetRestartMode(int value) { Change([&](LineNumberingValues& v) { v.restartMode = value; }); }

}  // namespace word::ooxml
