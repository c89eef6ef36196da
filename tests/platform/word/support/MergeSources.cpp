/*
 * Builds small Word packages in code and reads saved ones back. The writers open the blank
 * fixture, add or replace parts given as XML strings, and save to the given path. The relationship
 * ids returned on the way (header, image, hyperlink) are pasted into the body, so the body comes
 * after them. Style, note, comment and numbering ids do not depend on the tag: two documents with
 * different tags share these ids but differ in their texts. The readers open the saved file afresh
 * on each call.
 */
#include "MergeSources.h"

#include "Fixtures.h"
#include "Package.h"
#include "Xml.h"
#include "XmlNames.h"

#include <QFile>
#include <QStringList>

namespace wordtest::sources {

namespace {

using word::ooxml::Package;

// One inline picture run. rIdImg is a placeholder that WriteRich replaces with the id of the image
// relationship. Sizes are in EMU, 914400 to the inch, so 304800 by 228600 is a third by a quarter
// of an inch; wp:extent and a:ext both state it.
const char* kDrawing =
    R"(<w:r><w:drawing><wp:inline distT="0" distB="0" distL="0" distR="0"><wp:extent cx="304800" cy="228600"/>)"
    R"(<wp:docPr id="1" name="Picture 1"/><a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture">)"
    R"(<pic:pic><pic:nvPicPr><pic:cNvPr id="0" name="square.png"/><pic:cNvPicPr/></pic:nvPicPr>)"
    R"(<pic:blipFill><a:blip r:embed="rIdImg"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>)"
    R"(<pic:spPr><a:xfrm><a:off x="0" y="0"/><a:ext cx="304800" cy="228600"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr>)"
    R"(</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>)";

// The first arg call fills %1 to %9, including the %1 of the closing tag, and leaves %10 and %11
// for the second, which inserts extra and inner in one pass. Inserted text is not scanned again,
// so a %1 inside inner, as in the level text of Numbering, reaches the part unchanged. inner must
// already be well-formed XML.
QString Wrap(const char* root, const QString& inner, const QString& extra = {}) {
  return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                        "<%1 xmlns:w=\"%2\" xmlns:r=\"%3\" xmlns:wp=\"%4\" xmlns:a=\"%5\" xmlns:pic=\"%6\" "
                        "xmlns:w14=\"%7\" xmlns:w15=\"%8\" xmlns:mc=\"%9\" mc:Ignorable=\"w14 w15\"%10>%11</%1>")
      .arg(QLatin1String(root), QLatin1String(word::ooxml::ns::w), QLatin1String(word::ooxml::ns::r),
           QLatin1String(word::ooxml::ns::wp), QLatin1String(word::ooxml::ns::a), QLatin1String(word::ooxml::ns::pic),
           QLatin1String(word::ooxml::ns::w14), QLatin1String(word::ooxml::ns::w15), QLatin1String(word::ooxml::ns::mc))
      .arg(extra, inner);
}

// Extends the styles part that the blank document already has. MyQuote keeps its id but carries
// the tag in its name, so tags A and B give My Quote A and My Quote B under one id, while MyBase
// and MyList are the same in both. MyList takes its numbering from numId 2, which Numbering
// defines.
void AddStyles(Package& pkg, const QString& main, const QString& tag) {
  const QString part = pkg.RelatedPart(main, word::ooxml::rel::Type("styles"));
  pugi::xml_document extra;
  const QString xml = Wrap("x", QStringLiteral(
      "<w:style w:type=\"paragraph\" w:styleId=\"MyBase\"><w:name w:val=\"My Base\"/><w:basedOn w:val=\"Normal\"/>"
      "<w:rPr><w:i/></w:rPr></w:style>"
      "<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"MyQuote\"><w:name w:val=\"My Quote %1\"/>"
      "<w:basedOn w:val=\"MyBase\"/><w:next w:val=\"Normal\"/><w:pPr><w:ind w:left=\"720\"/></w:pPr></w:style>"
      "<w:style w:type=\"paragraph\" w:styleId=\"MyList\"><w:name w:val=\"My List\"/><w:basedOn w:val=\"Normal\"/>"
      "<w:pPr><w:numPr><w:numId w:val=\"2\"/></w:numPr></w:pPr></w:style>").arg(tag));
  extra.load_string(xml.toUtf8().constData(), word::ooxml::xml::kParseOptions);
  pugi::xml_node root = pkg.Dom(part).document_element();
  // append_copy makes deep copies owned by the styles document, so extra may go out of scope
  // afterwards.
  for (pugi::xml_node s : extra.document_element().children()) root.append_copy(s);
  pkg.MarkDirty(part);
}

// numId 1 is a decimal list and numId 2 a bullet list, through abstractNum 0 and 1. The body uses
// 1 directly on a paragraph and reaches 2 through the style MyList, so both ways into a list
// occur. The %1. of the level text is Word's own placeholder for the counter, hence no arg call
// here.
QString Numbering() {
  return Wrap("w:numbering", QStringLiteral(
      "<w:abstractNum w:abstractNumId=\"0\"><w:nsid w:val=\"1234ABCD\"/><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
      "<w:numFmt w:val=\"decimal\"/><w:lvlText w:val=\"%1.\"/></w:lvl></w:abstractNum>"
      "<w:abstractNum w:abstractNumId=\"1\"><w:nsid w:val=\"5678ABCD\"/><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
      "<w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"-\"/></w:lvl></w:abstractNum>"
      "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>"
      "<w:num w:numId=\"2\"><w:abstractNumId w:val=\"1\"/></w:num>"));
}

// Ids -1 and 0 are the separator notes, marked by w:type; note 1 is the one the body refers to.
QString Footnotes(const QString& tag) {
  return Wrap("w:footnotes", QStringLiteral(
      "<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>"
      "<w:footnote w:type=\"continuationSeparator\" w:id=\"0\"><w:p><w:r><w:continuationSeparator/></w:r></w:p></w:footnote>"
      "<w:footnote w:id=\"1\"><w:p><w:pPr><w:pStyle w:val=\"FootnoteText\"/></w:pPr><w:r><w:footnoteRef/></w:r>"
      "<w:r><w:t xml:space=\"preserve\"> Note %1.</w:t></w:r></w:p></w:footnote>").arg(tag));
}

// The paraId is the key by which commentsExtended.xml marks this comment as done, and the author
// matches the entry in people.xml, so a change here has to be made in WriteRich too.
QString Comments(const QString& tag) {
  return Wrap("w:comments", QStringLiteral(
      "<w:comment w:id=\"0\" w:author=\"Ann %1\" w:date=\"2024-01-01T00:00:00Z\" w:initials=\"A\">"
      "<w:p w14:paraId=\"11111111\"><w:r><w:t>Comment %1</w:t></w:r></w:p></w:comment>").arg(tag));
}

void Put(Package& pkg, const QString& part, const QString& type, const QString& xml) {
  pkg.PutPart(part, type, xml.toUtf8());
}

}  // namespace

void WriteRich(const QString& path, const RichOptions& o) {
  using namespace word::ooxml;
  auto pkg = Package::Open(fixtures::Blank());
  const QString main = pkg->MainPart();
  Relationships& rels = pkg->Rels(main);
  const QString& t = o.tag;
  AddStyles(*pkg, main, t);
  Put(*pkg, QStringLiteral("/word/numbering.xml"), ct::Wml("numbering+xml"), Numbering());
  rels.AddInternal(rel::Type("numbering"), QStringLiteral("/word/numbering.xml"));
  Put(*pkg, QStringLiteral("/word/footnotes.xml"), ct::Wml("footnotes+xml"), Footnotes(t));
  rels.AddInternal(rel::Type("footnotes"), QStringLiteral("/word/footnotes.xml"));
  Put(*pkg, QStringLiteral("/word/endnotes.xml"), ct::Wml("endnotes+xml"),
      Wrap("w:endnotes", QStringLiteral(
          "<w:endnote w:type=\"separator\" w:id=\"-1\"><w:p><w:r><w:separator/></w:r></w:p></w:endnote>"
          "<w:endnote w:type=\"continuationSeparator\" w:id=\"0\"><w:p><w:r><w:continuationSeparator/></w:r></w:p></w:endnote>"
          "<w:endnote w:id=\"1\"><w:p><w:r><w:endnoteRef/></w:r><w:r><w:t xml:space=\"preserve\"> Endnote %1.</w:t></w:r></w:p>"
          "</w:endnote>").arg(t)));
  rels.AddInternal(rel::Type("endnotes"), QStringLiteral("/word/endnotes.xml"));
  Put(*pkg, QStringLiteral("/word/comments.xml"), ct::Wml("comments+xml"), Comments(t));
  rels.AddInternal(rel::Type("comments"), QStringLiteral("/word/comments.xml"));
  const QString ms = QStringLiteral("http://schemas.microsoft.com/office/2011/relationships/");
  Put(*pkg, QStringLiteral("/word/commentsExtended.xml"), ct::Wml("commentsExtended+xml"),
      Wrap("w15:commentsEx", QStringLiteral("<w15:commentEx w15:paraId=\"11111111\" w15:done=\"1\"/>")));
  rels.AddInternal(ms + QStringLiteral("commentsExtended"), QStringLiteral("/word/commentsExtended.xml"));
  Put(*pkg, QStringLiteral("/word/people.xml"), ct::Wml("people+xml"),
      Wrap("w15:people", QStringLiteral("<w15:person w15:author=\"Ann %1\"><w15:presenceInfo w15:providerId=\"None\" "
                                        "w15:userId=\"Ann\"/></w15:person>").arg(t)));
  rels.AddInternal(ms + QStringLiteral("people"), QStringLiteral("/word/people.xml"));
  Put(*pkg, QStringLiteral("/word/header1.xml"), ct::Wml("header+xml"),
      Wrap("w:hdr", QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"MyBase\"/></w:pPr><w:r><w:t>Header %1</w:t></w:r></w:p>").arg(t)));
  // This id is kept, like those of the image and the link below, since the body has to name it.
  const QString hdr = rels.AddInternal(rel::Type("header"), QStringLiteral("/word/header1.xml"));
  QString img;
  if (o.withImage) {
    // breakImage leaves out the part but not the relationship, which then points nowhere. Without
    // withImage there is neither relationship nor drawing, and breakImage has no effect.
    if (!o.breakImage) pkg->PutPart(QStringLiteral("/word/media/image1.png"), QStringLiteral("image/png"), fixtures::Png());
    img = rels.AddInternal(rel::Type("image"), QStringLiteral("/word/media/image1.png"));
  }
  const QString link = rels.AddExternal(rel::Type("hyperlink"), QStringLiteral("https://example.org/%1").arg(t));
  // One arg call fills %1 to %4 with the tag, link id, drawing run and header id; with breakRelId,
  // rId999 takes the place of the link id. The REF field stores as its result the same text that
  // the bookmark target encloses. Page and margin sizes are twentieths of a point: 11906 by 16838
  // is A4, and 1134 is 2 cm.
  QString body = QStringLiteral(
      "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>Chapter %1</w:t></w:r></w:p>"
      "<w:p w14:paraId=\"22222222\"><w:pPr><w:pStyle w:val=\"MyQuote\"/></w:pPr><w:bookmarkStart w:id=\"0\" w:name=\"target\"/>"
      "<w:r><w:t>Quote %1</w:t></w:r><w:bookmarkEnd w:id=\"0\"/><w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>"
      "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr><w:r><w:t>Item %1</w:t></w:r></w:p>"
      "<w:p><w:pPr><w:pStyle w:val=\"MyList\"/></w:pPr><w:r><w:t>Styled item %1</w:t></w:r></w:p>"
      "<w:p><w:hyperlink r:id=\"%2\"><w:r><w:t>link %1</w:t></w:r></w:hyperlink>%3</w:p>"
      "<w:p><w:commentRangeStart w:id=\"0\"/><w:r><w:t>commented %1</w:t></w:r><w:commentRangeEnd w:id=\"0\"/>"
      "<w:r><w:commentReference w:id=\"0\"/></w:r></w:p>"
      "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> REF target \\h </w:instrText></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>Quote %1</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
      "<w:hyperlink w:anchor=\"target\"><w:r><w:t xml:space=\"preserve\"> see</w:t></w:r></w:hyperlink></w:p>"
      "<w:p><w:r><w:t>Last %1</w:t></w:r><w:ins w:id=\"7\" w:author=\"Bob\" w:date=\"2024-01-01T00:00:00Z\">"
      "<w:r><w:t xml:space=\"preserve\"> new</w:t></w:r></w:ins><w:r><w:endnoteReference w:id=\"1\"/></w:r></w:p>"
      "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"%4\"/><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
      "<w:pgMar w:top=\"1134\" w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\" w:header=\"567\" w:footer=\"567\" w:gutter=\"0\"/></w:sectPr>")
      .arg(t, o.breakRelId ? QStringLiteral("rId999") : link,
           o.withImage ? QString::fromLatin1(kDrawing).replace(QLatin1String("rIdImg"), img) : QString(), hdr);
  Put(*pkg, main, pkg->ContentType(main), Wrap("w:document", QStringLiteral("<w:body>%1</w:body>").arg(body)));
  // Document properties of its own.
  const QString core = pkg->RelatedPart(QStringLiteral("/"), QLatin1String(rel::coreProperties));
  pugi::xml_node croot = pkg->Dom(core).document_element();
  // dc:title and dc:creator have to exist in the blank document: in pugixml, setting the text of a
  // missing child does nothing.
  croot.child("dc:title").text().set(QStringLiteral("Title %1").arg(t).toUtf8().constData());
  croot.child("dc:creator").text().set(QStringLiteral("Author %1").arg(t).toUtf8().constData());
  pkg->MarkDirty(core);
  pkg->PutPart(QStringLiteral("/docProps/custom.xml"), QLatin1String(ct::custom),
               QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><Properties xmlns=\""
                              "http://schemas.openxmlformats.org/officeDocument/2006/custom-properties\" xmlns:vt=\"%1\">"
                              "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"2\" name=\"Project\">"
                              "<vt:lpwstr>P %2</vt:lpwstr></property></Properties>")
                   .arg(QLatin1String(ns::docPropsVTypes), t)
                   .toUtf8());
  // Custom properties are related to the package root, like the core properties above, not to the
  // main part.
  pkg->Rels(QStringLiteral("/")).AddInternal(
      QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties"),
      QStringLiteral("/docProps/custom.xml"));
  pkg->SaveTo(path);
}

// The strings enter the XML as given, so they must already be valid character content. An empty
// list gives a body with section properties alone. The page of 12240 by 15840 twentieths of a
// point is US Letter, unlike the A4 page of WriteRich.
void WritePlain(const QString& path, const QStringList& paragraphs) {
  using namespace word::ooxml;
  auto pkg = Package::Open(fixtures::Blank());
  const QString main = pkg->MainPart();
  QString body;
  for (const QString& p : paragraphs) body += QStringLiteral("<w:p><w:r><w:t>%1</w:t></w:r></w:p>").arg(p);
  body += QStringLiteral("<w:sectPr><w:pgSz w:w=\"12240\" w:h=\"15840\"/></w:sectPr>");
  Put(*pkg, main, pkg->ContentType(main), Wrap("w:document", QStringLiteral("<w:body>%1</w:body>").arg(body)));
  pkg->SaveTo(path);
}

// Part names start with a slash, as in /word/document.xml. A missing part and an empty one both
// come back as an empty array.
QByteArray PartOf(const QString& path, const QString& part) {
  auto pkg = Package::Open(path);
  return pkg->HasPart(part) ? pkg->Bytes(part) : QByteArray();
}

QStringList PartsOf(const QString& path) { return Package::Open(path)->PartNames(); }

}  // namespace wordtest::sources
