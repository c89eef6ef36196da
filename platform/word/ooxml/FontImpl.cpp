/*
 * Reads and writes character formatting over an anchored range. The getters pass a converter to
 * Read, which applies it to the effective property of each run; the setters check their value and
 * pass an editing function to Write, which splits the runs at the range's bounds and edits the
 * property element inside one document edit. ParagraphRunInfo uses the same converters to describe
 * a whole story entry for display.
 */
#include "FontImpl.h"

#include "DocumentImpl.h"
#include "PropXml.h"
#include "RunFormat.h"
#include "SchemaOrder.h"


namespace word::ooxml {

namespace {

// w:u values as Word's WdUnderline numbers; any other kind reads as single.
const std::initializer_list<format::ValueName> kUnderlines = {
    {"none", 0}, {"single", 1}, {"words", 2}, {"double", 3}, {"dotted", 4}, {"thick", 6}, {"dash", 7},
    {"dotDash", 9}, {"dotDotDash", 10}, {"wave", 11},
};

int UnderlineOf(const pugi::xml_node& u) { return u ? format::WdOf(kUnderlines, u.attribute("w:val").value(), 1) : 0; }

// Swaps the outer bytes: "FF8000" parses as 0xFF8000 and comes back as 0x0080FF. Anything that is
// not six characters of valid hex counts as automatic.
int ColorOf(const pugi::xml_node& c) {
  const QString v = QString::fromUtf8(c.attribute("w:val").value());
  bool ok = false;
  const int rgb = v.toInt(&ok, 16);
  if (!c || !ok || v.size() != 6) return wd::wdColorAutomatic;  // "auto" or missing
  // Stored as RRGGBB; Word's value is BGR (R = v & 0xFF).
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

int Toggle(const pugi::xml_node& n) { return props::WordBool(props::IsOn(n)); }

// On is the bare element without w:val. Off needs an explicit "0", because leaving the element out
// would let a style turn the property on again.
void SetToggle(pugi::xml_node e, int on) {
  e.remove_attribute("w:val");
  if (!on) e.append_attribute("w:val") = "0";
}

}  // namespace

// Stops at the first run whose value differs from the first one's. The flag is needed because 0 is
// a real value and cannot mark "nothing read yet"; with no runs the result is 0.
int FontImpl::Read(const std::function<int(const pugi::xml_node&)>& value, const char* prop) {
  StoryIndex& ix = FDoc->Index();
  const StyleTable& styles = FDoc->Styles_();
  int result = 0;
  bool first = true;
  for (const format::RunRef& r : format::RunsIn(ix, FAnchor->start, FAnchor->end)) {
    const int v = value(format::EffectiveRunProp(styles, r, prop));
    if (first) result = v;
    else if (v != result) return wd::wdUndefined;
    first = false;
  }
  return result;
}

// The element given to set may already carry attributes from earlier formatting, so the setters
// remove or overwrite w:val instead of just appending it.
void FontImpl::Write(const char* prop, const std::function<void(pugi::xml_node)>& set) {
  FDoc->Edit(FAnchor.get(), [&](StoryIndex& ix) {
    const int s = FAnchor->start, e = FAnchor->end;
    // Only properties change: the text and its segments stay as the split
    // left them.
    for (const format::RunRef& r : format::SplitRunsFor(ix, s, e))
      set(SchemaOrder::RPr().Ensure(format::EnsureRunProps(r), prop));
    return EditSpan{s, 0, 0, e - s};
  });
}

int FontImpl::Color() { return Read(ColorOf, "w:color"); }

void FontImpl::SetColor(int bgr) {
  FDoc->Index();
  if (bgr != wd::wdColorAutomatic && (bgr < 0 || bgr > 0xFFFFFF))
    throw WordError(WordError::OutOfRange, QStringLiteral("The colour value %1 is out of range.").arg(bgr));
  // The reverse of ColorOf: the low byte is red and is written first, so 0x0080FF becomes
  // "FF8000". Each part is padded to two digits, as ColorOf accepts six characters only.
  const QString val = bgr == wd::wdColorAutomatic
                          ? QStringLiteral("auto")
                          : QStringLiteral("%1%2%3")
                                .arg(bgr & 0xFF, 2, 16, QLatin1Char('0'))
                                .arg((bgr >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                                .arg((bgr >> 16) & 0xFF, 2, 16, QLatin1Char('0'))
                                .toUpper();
  const QByteArray v = val.toUtf8();
  Write("w:color", [&](pugi::xml_node c) {
    // A theme colour would win over the value: it goes.
    for (const char* a : {"w:themeColor", "w:themeShade", "w:themeTint"}) c.remove_attribute(a);
    if (!c.attribute("w:val")) c.append_attribute("w:val");
    c.attribute("w:val").set_value(v.constData());
  });
}

int FontImpl::Bold() { return Read(Toggle, "w:b"); }
void FontImpl::SetBold(int on) { Write("w:b", [&](pugi::xml_node e) { SetToggle(e, on); }); }
int FontImpl::Italic() { return Read(Toggle, "w:i"); }
void FontImpl::SetItalic(int on) { Write("w:i", [&](pugi::xml_node e) { SetToggle(e, on); }); }
int FontImpl::Underline() { return Read(UnderlineOf, "w:u"); }

void FontImpl::SetUnderline(int value) {
  FDoc->Index();
  // Looked up before Write, so a number missing from kUnderlines, such as 5, throws without
  // touching the document.
  const char* val = format::ValOf(kUnderlines, value == -1 ? 1 : value);  // -1: True, as VBA passes it
  if (!val) throw WordError(WordError::OutOfRange, QStringLiteral("The underline value %1 is out of range.").arg(value));
  Write("w:u", [&](pugi::xml_node u) {
    if (!u.attribute("w:val")) u.append_attribute("w:val");
    u.attribute("w:val").set_value(val);
  });
}

QVector<RunInfo> ParagraphRunInfo(StoryIndex& ix, const StyleTable& styles, int k) {
  QVector<RunInfo> out;
  const StoryEntry& e = ix.Entry(k);
  if (e.kind == MarkKind::RowEnd) return out;
  pugi::xml_node current;
  for (const Segment& seg : e.segments) {
    const pugi::xml_node run = seg.node.parent();
    const QString text = e.text.mid(seg.offset, seg.length);
    // A run can hold several segments, for example text on both sides of a tab. Consecutive
    // segments of one run are joined, and its formatting is resolved only once.
    if (run == current && !out.isEmpty()) {
      out.last().text += text;
      continue;
    }
    current = run;
    const format::RunRef ref{run, e.node};
    RunInfo info;
    info.text = text;
    info.bold = props::IsOn(format::EffectiveRunProp(styles, ref, "w:b"));
    info.italic = props::IsOn(format::EffectiveRunProp(styles, ref, "w:i"));
    // Any underline kind is reduced to true here, whereas Underline returns the kind.
    info.underline = UnderlineOf(format::EffectiveRunProp(styles, ref, "w:u")) != 0;
    info.color = ColorOf(format::EffectiveRunProp(styles, ref, "w:color"));
    out.push_back(info);
  }
  return out;
}

}  // namespace word::ooxml
