#include "BlankDocument.h"

#include "AtomicFile.h"
#include "BuiltinStyles.h"
#include "DocProps.h"
#include "Package.h"
#include "WordError.h"
#include "XmlNames.h"
#include "ZipArchive.h"

#include <QFile>
#include <QTemporaryDir>

namespace word::ooxml::blank {

namespace {

const char* kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

QString RootNamespaces() {
  return QStringLiteral("xmlns:w=\"%1\" xmlns:r=\"%2\" xmlns:wp=\"%3\" xmlns:a=\"%4\" xmlns:pic=\"%5\" "
                        "xmlns:mc=\"%6\" xmlns:w14=\"%7\" xmlns:w15=\"%8\" xmlns:v=\"%9\" xmlns:o=\"%10\" "
                        "mc:Ignorable=\"w14 w15\"")
      .arg(QLatin1String(ns::w), QLatin1String(ns::r), QLatin1String(ns::wp), QLatin1String(ns::a),
           QLatin1String(ns::pic), QLatin1String(ns::mc), QLatin1String(ns::w14), QLatin1String(ns::w15),
           QLatin1String(ns::v))
      .arg(QLatin1String(ns::o));
}

// Theme colours: name, then either a system colour with its last value or
// an RGB value.
struct ThemeColour {
  const char* name;
  const char* sys;
  const char* rgb;
};
const ThemeColour kColours[] = {
    {"dk1", "windowText", "000000"}, {"lt1", "window", "FFFFFF"},  {"dk2", nullptr, "44546A"},
    {"lt2", nullptr, "E7E6E6"},      {"accent1", nullptr, "4472C4"}, {"accent2", nullptr, "ED7D31"},
    {"accent3", nullptr, "A5A5A5"},  {"accent4", nullptr, "FFC000"}, {"accent5", nullptr, "5B9BD5"},
    {"accent6", nullptr, "70AD47"},  {"hlink", nullptr, "0563C1"},   {"folHlink", nullptr, "954F72"},
};

QString FontSet(const char* element, const char* latin) {
  return QStringLiteral("<a:%1><a:latin typeface=\"%2\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:%1>")
      .arg(QLatin1String(element), QLatin1String(latin));
}

QString Three(const QString& entry) { return entry + entry + entry; }

}  // namespace

QString MainContentType(bool macroEnabled, bool isTemplate) {
  if (macroEnabled) return QLatin1String(isTemplate ? ct::templateMacro : ct::documentMacro);
  return QLatin1String(isTemplate ? ct::templateMain : ct::documentMain);
}

QString BodySectPrXml() {
  return QStringLiteral("<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
                        "<w:pgMar w:top=\"1440\" w:right=\"1800\" w:bottom=\"1440\" w:left=\"1800\" "
                        "w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>"
                        "<w:cols w:space=\"720\"/><w:docGrid w:linePitch=\"360\"/></w:sectPr>");
}

QByteArray DocumentPart() {
  return (QLatin1String(kDecl) + QStringLiteral("<w:document ") + RootNamespaces() +
          QStringLiteral("><w:body><w:p/>") + BodySectPrXml() + QStringLiteral("</w:body></w:document>"))
      .toUtf8();
}

QByteArray SettingsPart() {
  return (QLatin1String(kDecl) +
          QStringLiteral("<w:settings xmlns:w=\"%1\"><w:zoom w:percent=\"100\"/><w:defaultTabStop w:val=\"720\"/>"
                         "<w:characterSpacingControl w:val=\"doNotCompress\"/><w:compat>"
                         "<w:compatSetting w:name=\"compatibilityMode\" w:uri=\"http://schemas.microsoft.com/office/word\" "
                         "w:val=\"15\"/></w:compat><w:decimalSymbol w:val=\".\"/><w:listSeparator w:val=\",\"/>"
                         "</w:settings>")
              .arg(QLatin1String(ns::w)))
      .toUtf8();
}

QByteArray FontTablePart() {
  QString x = QLatin1String(kDecl) + QStringLiteral("<w:fonts xmlns:w=\"%1\">").arg(QLatin1String(ns::w));
  const struct { const char* name; const char* family; } fonts[] = {
      {"Times New Roman", "roman"}, {"Calibri", "swiss"}, {"Calibri Light", "swiss"}, {"Arial", "swiss"}};
  for (const auto& f : fonts)
    x += QStringLiteral("<w:font w:name=\"%1\"><w:charset w:val=\"00\"/><w:family w:val=\"%2\"/>"
                        "<w:pitch w:val=\"variable\"/></w:font>")
             .arg(QLatin1String(f.name), QLatin1String(f.family));
  return (x + QStringLiteral("</w:fonts>")).toUtf8();
}

QByteArray ThemePart() {
  QString colours;
  for (const auto& c : kColours) {
    const QString value = c.sys ? QStringLiteral("<a:sysClr val=\"%1\" lastClr=\"%2\"/>").arg(QLatin1String(c.sys), QLatin1String(c.rgb))
                                : QStringLiteral("<a:srgbClr val=\"%1\"/>").arg(QLatin1String(c.rgb));
    colours += QStringLiteral("<a:%1>%2</a:%1>").arg(QLatin1String(c.name), value);
  }
  const QString solid = QStringLiteral("<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>");
  QString lines;
  for (int w : {6350, 12700, 19050})
    lines += QStringLiteral("<a:ln w=\"%1\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\">%2"
                            "<a:prstDash val=\"solid\"/><a:miter lim=\"800000\"/></a:ln>")
                 .arg(w)
                 .arg(solid);
  const QString x =
      QLatin1String(kDecl) +
      QStringLiteral("<a:theme xmlns:a=\"%1\" name=\"Office Theme\"><a:themeElements>"
                     "<a:clrScheme name=\"Office\">%2</a:clrScheme>"
                     "<a:fontScheme name=\"Office\">%3%4</a:fontScheme>"
                     "<a:fmtScheme name=\"Office\"><a:fillStyleLst>%5</a:fillStyleLst>"
                     "<a:lnStyleLst>%6</a:lnStyleLst>"
                     "<a:effectStyleLst>%7</a:effectStyleLst>"
                     "<a:bgFillStyleLst>%5</a:bgFillStyleLst></a:fmtScheme>"
                     "</a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>")
          .arg(QLatin1String(ns::a), colours, FontSet("majorFont", "Calibri Light"), FontSet("minorFont", "Calibri"),
               Three(solid), lines, Three(QStringLiteral("<a:effectStyle><a:effectLst/></a:effectStyle>")));
  return x.toUtf8();
}

namespace {

std::unique_ptr<Package> BuildInMemory(const QString& version, bool macroEnabled, bool isTemplate, const QDateTime& now) {
  std::unique_ptr<Package> pkg = Package::CreateEmpty();
  const QString main = QStringLiteral("/word/document.xml");
  pkg->PutPart(main, MainContentType(macroEnabled, isTemplate), DocumentPart());
  pkg->Rels(QStringLiteral("/")).AddInternal(rel::Type("officeDocument"), main);
  docprops::Reset(*pkg, version, now);

  struct Sub {
    const char* part;
    const char* type;  // content type name after the wordprocessingml prefix, or a full type
    const char* rel;
    QByteArray bytes;
  };
  // The parts never vary: they are made once (every new document and every
  // part of a split starts from them).
  static const QByteArray styles = BlankStylesPart(), settings = SettingsPart(), fonts = FontTablePart(),
                          theme = ThemePart();
  const Sub subs[] = {
      {"/word/styles.xml", "styles+xml", "styles", styles},
      {"/word/settings.xml", "settings+xml", "settings", settings},
      {"/word/fontTable.xml", "fontTable+xml", "fontTable", fonts},
      {"/word/theme/theme1.xml", nullptr, "theme", theme},
  };
  for (const Sub& s : subs) {
    const QString part = QLatin1String(s.part);
    pkg->PutPart(part, s.type ? ct::Wml(s.type) : QLatin1String(ct::theme), s.bytes);
    pkg->Rels(main).AddInternal(rel::Type(s.rel), part);
  }
  return pkg;
}

// The blank package written once per process to a private folder, and
// kept in memory too. New documents are opened from it, so every save
// copies their unchanged parts (styles, settings, font table, theme) already
// compressed instead of deflating them again, and reads them from memory
// rather than through the file: a split writes hundreds of new documents.
class SharedBlankFile {
public:
  static const SharedBlankFile& Get() {
    static SharedBlankFile file;
    return file;
  }
  const QString& Path() const { return FPath; }
  const QByteArray& Bytes() const { return FBytes; }

private:
  SharedBlankFile() {
    if (!FDir.isValid()) return;
    // Written outside any test's failure injection: the injected failure
    // belongs to the save the test makes, not to this file.
    const SaveHooks hooks = TestSaveHooks();
    TestSaveHooks() = SaveHooks{};
    try {
      const QString path = FDir.filePath(QStringLiteral("blank.docx"));
      // Its unchanged parts are copied as they are stored into every new
      // document's file: deflated once here, they are smaller in all of them.
      std::unique_ptr<Package> blank = BuildInMemory(QStringLiteral("16.0"), false, false, QDateTime::currentDateTimeUtc());
      blank->SetDeflateSmallParts(true);
      blank->SaveTo(path);
      QFile file(path);
      if (file.open(QIODevice::ReadOnly)) {
        FBytes = file.readAll();
        FPath = path;
      }
    } catch (const WordError&) {
      // New documents are then built in memory.
    }
    TestSaveHooks() = hooks;
  }

  QTemporaryDir FDir;  // owner-only, removed at exit
  QString FPath;
  QByteArray FBytes;  // the file's content
};

}  // namespace

namespace {

// What makes a package a new document of its kind: the main part's type and
// fresh document properties.
void Stamp(Package& pkg, const QString& version, bool macroEnabled, bool isTemplate, const QDateTime& now) {
  pkg.Types().SetOverride(pkg.MainPart(), MainContentType(macroEnabled, isTemplate));
  docprops::Reset(pkg, version, now);
}

}  // namespace

std::unique_ptr<Package> Build(const QString& version, bool macroEnabled, bool isTemplate, const QDateTime& now) {
  const SharedBlankFile& shared = SharedBlankFile::Get();
  if (!shared.Path().isEmpty()) {
    try {
      std::unique_ptr<Package> pkg = Package::Open(std::make_unique<ZipReader>(shared.Path(), shared.Bytes()));
      Stamp(*pkg, version, macroEnabled, isTemplate, now);
      return pkg;
    } catch (const WordError&) {
      // The file went away (a cleaner emptied the temporary folder).
    }
  }
  return BuildInMemory(version, macroEnabled, isTemplate, now);
}

std::unique_ptr<Package> BuildPrototype(const QString& version) {
  std::unique_ptr<Package> pkg = Build(version, false, false, QDateTime::currentDateTimeUtc());
  const QString main = pkg->MainPart();
  pkg->Dom(main);
  for (const char* type : {"styles", "settings"}) {
    const QString part = pkg->RelatedPart(main, rel::Type(type));
    if (!part.isEmpty() && pkg->HasPart(part)) pkg->Dom(part);
  }
  return pkg;
}

std::unique_ptr<Package> FromPrototype(const Package& prototype, const QString& version, bool macroEnabled,
                                       bool isTemplate, const QDateTime& now) {
  std::unique_ptr<Package> pkg = prototype.Clone();
  Stamp(*pkg, version, macroEnabled, isTemplate, now);
  return pkg;
}

}  // namespace word::ooxml::blank
