#include "Loader.h"

#include "BlankDocument.h"
#include "CompoundFile.h"
#include "Converter.h"
#include "FileConvertersImpl.h"
#include "Package.h"
#include "RangeMarkers.h"
#include "Xml.h"
#include "XmlNames.h"
#include "ZipArchive.h"

#include <QFile>

#include <cstring>

namespace word::ooxml {

namespace {

QByteArray Head(const QString& path, int n) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
    throw WordError(WordError::FileNotFound, msg::FileNotFound(path));
  return f.read(n);
}

bool IsNativeExtension(const QString& ext) {
  const QString e = ext.toLower();
  return e == QLatin1String(".docx") || e == QLatin1String(".docm") || e == QLatin1String(".dotx") ||
         e == QLatin1String(".dotm");
}

[[noreturn]] void RaiseDamaged(const QString& path, const QString& why) {
  throw WordError(WordError::Damaged,
                  QStringLiteral("The file %1 cannot be opened because it is damaged: %2.").arg(path, why));
}

// A body that does not end in a paragraph gets an empty one before its
// section properties, as Word does; a body without any paragraph gets one.
// So does a body whose last paragraph ends a section: the final paragraph
// mark cannot be a section break. Zero-width markers after the last
// paragraph stay where they are and add nothing.
void NormalizeBody(pugi::xml_node body) {
  pugi::xml_node sectPr = body.child("w:sectPr");
  pugi::xml_node lastBlock;
  for (pugi::xml_node c = body.last_child(); c; c = c.previous_sibling()) {
    if (c.type() != pugi::node_element || c == sectPr || IsRangeMarker(c)) continue;
    lastBlock = c;
    break;
  }
  if (lastBlock && std::strcmp(lastBlock.name(), "w:p") == 0 && !lastBlock.child("w:pPr").child("w:sectPr")) return;
  if (sectPr) body.insert_child_before("w:p", sectPr);
  else body.append_child("w:p");
}

// The format a converted document saves back to: the one its name says
// when that format is also written (a Word 97-2003 document whatever its
// name: `as` is ".doc" then); a Strict package comes back as a Transitional
// .docx (nothing here writes Strict).
int ConvertedFormat(const QString& as, bool strict) {
  return strict ? wd::wdFormatXMLDocument : SaveFormatOfExtension(as, true);
}

// A file LibreOffice reads for us, as a native document over its temporary
// .docx. `as` is the extension the file is treated as: its own unless its
// content says otherwise.
LoadedFile ViaConverter(ConverterBackend& converter, const QString& path, bool strict, QString as = {}) {
  if (as.isEmpty()) as = ExtractFileExt(path);
  if (strict && !converter.available())
    throw WordError(WordError::NotAvailable,
                    QStringLiteral("Strict Open XML documents are not supported without LibreOffice (soffice): %1. "
                                   "Install the Debian package libreoffice-writer-nogui, or save the file as a "
                                   "Word Document (.docx).")
                        .arg(path));
  ConvertedFilePtr converted = converter::ToDocx(converter, path, as);
  LoadedFile out;
  try {
    out = CheckNative(Package::Open(converted->Path()));
  } catch (const WordError& e) {
    throw WordError(WordError::ConversionFailed,
                    QStringLiteral("LibreOffice could not convert %1: its result is not a usable Word document (%2).")
                        .arg(path, e.Message()));
  }
  out.converted = std::move(converted);
  out.format = ConvertedFormat(as, strict);
  out.pkg->SetDisplayName(path);
  return out;
}

[[noreturn]] void RaiseEncrypted(const QString& path) {
  throw WordError(WordError::NotAvailable,
                  QStringLiteral("The file %1 is encrypted with a password. Password-protected and encrypted "
                                 "documents are not supported: remove the password in the program that set it, "
                                 "then open the file again.")
                      .arg(path));
}

// An OLE compound file is judged by what it holds, not by its name: an
// encrypted package is refused at once (no converter can read it without
// the password), a Word 97-2003 document goes to the converter as a .doc.
LoadedFile FromCompoundFile(ConverterBackend& converter, const QString& path, const QString& ext) {
  switch (cfb::Classify(path)) {
    case cfb::Content::EncryptedPackage:
    case cfb::Content::EncryptedWordDocument:
      RaiseEncrypted(path);
    case cfb::Content::WordDocument: {
      const QString e = ext.toLower();
      const bool legacyName = e == QLatin1String(".doc") || e == QLatin1String(".dot");
      return ViaConverter(converter, path, false, legacyName ? ext : QStringLiteral(".doc"));
    }
    case cfb::Content::Other:
    case cfb::Content::Unreadable:
      break;
  }
  if (IsNativeExtension(ext))
    RaiseDamaged(path, QStringLiteral("it is neither a Word document package nor a Word 97-2003 document"));
  return ViaConverter(converter, path, false);
}

}  // namespace

int NativeFormatOf(const QString& type) {
  if (type == QLatin1String(ct::documentMacro)) return wd::wdFormatXMLDocumentMacroEnabled;
  if (type == QLatin1String(ct::templateMain)) return wd::wdFormatXMLTemplate;
  if (type == QLatin1String(ct::templateMacro)) return wd::wdFormatXMLTemplateMacroEnabled;
  return wd::wdFormatXMLDocument;
}

void EmptyBody(pugi::xml_node body) {
  pugi::xml_node sectPr = body.child("w:sectPr");
  for (pugi::xml_node c = body.first_child(); c;) {
    pugi::xml_node next = c.next_sibling();
    if (c != sectPr) body.remove_child(c);
    c = next;
  }
  if (sectPr) body.insert_child_before("w:p", sectPr);
  else body.append_child("w:p");
}

LoadedFile CheckNative(std::unique_ptr<Package> pkg, bool* strict) {
  bool isStrict = false;
  const QString main = pkg->MainPart(&isStrict);
  if (main.isEmpty() || !pkg->HasPart(main))
    throw WordError(WordError::Damaged, QStringLiteral("the main document part is missing"));
  pugi::xml_document& dom = pkg->Dom(main);
  const pugi::xml_node root = dom.document_element();
  for (pugi::xml_attribute a = root.first_attribute(); a && !isStrict; a = a.next_attribute())
    isStrict = std::strcmp(a.value(), ns::wStrict) == 0;
  if (isStrict) {
    if (strict) *strict = true;
    return {};
  }
  if (!ct::IsWordMain(pkg->ContentType(main)))
    throw WordError(WordError::Damaged, QStringLiteral("the main part %1 is not a Word document").arg(main));
  pugi::xml_node body = root.child("w:body");
  if (std::strcmp(root.name(), "w:document") != 0 || !body)
    throw WordError(WordError::Damaged, QStringLiteral("the main part has no document body"));
  pkg->CheckTargets(QStringLiteral("/"));
  pkg->CheckTargets(main);
  NormalizeBody(body);
  LoadedFile out;
  out.format = NativeFormatOf(pkg->ContentType(main));
  out.mainPart = main;
  out.pkg = std::move(pkg);
  return out;
}

LoadedFile FromText(const QString& text, text::Encoding encoding, const QString& version, const QDateTime& now) {
  LoadedFile out;
  out.pkg = blank::Build(version, false, false, now);
  out.mainPart = out.pkg->MainPart();
  pugi::xml_node body = out.pkg->Dom(out.mainPart).document_element().child("w:body");
  pugi::xml_node sectPr = body.child("w:sectPr");
  body.remove_child(body.first_child());  // the blank's empty paragraph
  for (const QString& line : text::Lines(text)) {
    pugi::xml_node p = body.insert_child_before("w:p", sectPr);
    if (line.isEmpty()) continue;
    pugi::xml_node r = p.append_child("w:r");
    const QStringList pieces = line.split(QLatin1Char('\t'));
    for (int i = 0; i < pieces.size(); ++i) {
      if (i > 0) r.append_child("w:tab");
      if (!pieces[i].isEmpty()) xml::SetText(r.append_child("w:t"), pieces[i]);
    }
  }
  out.pkg->MarkDirty(out.mainPart);
  out.format = encoding == text::Encoding::Utf16LE || encoding == text::Encoding::Utf16BE ? wd::wdFormatUnicodeText
                                                                                         : wd::wdFormatText;
  out.textEncoding = encoding;
  return out;
}

LoadedFile LoadFile(const QString& path, const OpenArgs& args, const ApplicationConfig& config, const QDateTime& now,
                    ConverterBackend& converter) {
  const QByteArray head = Head(path, 8);
  const QString ext = ExtractFileExt(path);
  if (head.startsWith("PK")) {
    // An archive that is not an OPC package (an .odt, say) is the
    // converter's business unless its name claims it is a Word document.
    bool opc = false;
    std::unique_ptr<ZipReader> zip;
    try {
      zip = std::make_unique<ZipReader>(path);
      for (qint64 i = 0; i < zip->Count() && !opc; ++i)
        opc = zip->Name(i).compare(QLatin1String("[Content_Types].xml"), Qt::CaseInsensitive) == 0;
    } catch (const WordError& e) {
      RaiseDamaged(path, e.Message());
    }
    if (!opc && !IsNativeExtension(ext)) return ViaConverter(converter, path, false);
    bool strict = false;
    LoadedFile out;
    try {
      std::unique_ptr<Package> pkg = Package::Open(std::move(zip));
      if (!IsNativeExtension(ext)) {
        const QString main = pkg->MainPart(&strict);
        if (!strict && !main.isEmpty() && !ct::IsWordMain(pkg->ContentType(main)))
          return ViaConverter(converter, path, false);
      }
      out = CheckNative(std::move(pkg), &strict);
    } catch (const WordError& e) {
      if (e.kind() != WordError::Damaged) throw;
      RaiseDamaged(path, e.Message());
    }
    if (strict) return ViaConverter(converter, path, true);
    out.pkg->SetDisplayName(path);
    return out;
  }
  if (cfb::HasSignature(head)) return FromCompoundFile(converter, path, ext);
  if (ext.compare(QLatin1String(".txt"), Qt::CaseInsensitive) == 0) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw WordError(WordError::FileNotFound, msg::FileNotFound(path));
    const text::Decoded decoded = text::Decode(f.readAll(), args.Encoding);
    return FromText(decoded.text, decoded.encoding, config.version, now);
  }
  if (IsNativeExtension(ext)) RaiseDamaged(path, QStringLiteral("it is not a Word document package"));
  return ViaConverter(converter, path, false);
}

}  // namespace word::ooxml
