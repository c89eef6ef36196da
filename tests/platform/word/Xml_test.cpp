// XML handling of package parts: parse options, refusal of DOCTYPEs and
// malformed parts, canonical prefixes, serialisation and schema order.
#include "Namespaces.h"
#include "SchemaOrder.h"
#include "WordError.h"
#include "Xml.h"
#include "XmlNames.h"

#include <gtest/gtest.h>

using namespace word;
using namespace word::ooxml;

namespace {

const QString kW = QLatin1String(ns::w);

QByteArray Doc(const QString& body) { return body.toUtf8(); }

QString Serialized(const pugi::xml_document& doc) { return QString::fromUtf8(xml::Serialize(doc)); }

// The root element without the XML declaration.
QString Root(const pugi::xml_document& doc) {
  // The 4 skips the "?>" itself and the CR LF that Serialize writes after the declaration. If that
  // line end changed, the comparisons made through Root would be off by a character or two.
  QString s = Serialized(doc);
  return s.mid(s.indexOf(QStringLiteral("?>")) + 4);
}

TEST(XmlParse, KeepsTextThatIsOnlyWhiteSpace) {
  pugi::xml_document doc;
  // The white space in the input plays two roles: the single space inside the middle w:t is
  // content, while the newline and two spaces between the first two runs are layout. A parser
  // dropping both would read "ab"; one keeping both would leave a newline in the output, which the
  // last check looks for.
  xml::Parse(doc,
             Doc(QStringLiteral("<w:p xmlns:w=\"%1\"><w:r><w:t>a</w:t></w:r>\n  <w:r><w:t xml:space=\"preserve\"> </w:t>"
                                "</w:r><w:r><w:t>b</w:t></w:r></w:p>")
                     .arg(kW)),
             QStringLiteral("test"));
  QString text;
  for (pugi::xpath_node t : doc.document_element().select_nodes("//w:t")) text += QString::fromUtf8(t.node().text().get());
  EXPECT_EQ(text, QStringLiteral("a b"));
  // Indentation between elements is not kept as content.
  EXPECT_FALSE(Root(doc).contains(QLatin1Char('\n')));
}

TEST(XmlParse, RefusesBadParts) {
  struct Case {
    const char* name;
    const char* xml;
  } cases[] = {
      {"malformed", "<w:document><w:body></w:document>"},
      {"doctype", "<!DOCTYPE d [<!ENTITY x \"y\">]><d>&x;</d>"},
      {"empty", ""},
  };
  // Each input must fail as Damaged with the part's name in the message, so that a reader of the
  // error can tell which part was refused.
  for (const auto& c : cases) {
    pugi::xml_document doc;
    try {
      xml::Parse(doc, QByteArray(c.xml), QStringLiteral("part.xml"));
      // Reached only when Parse returns without throwing. The failure is not fatal, so the
      // remaining inputs are still tried.
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const WordError& e) {
      EXPECT_EQ(e.kind(), WordError::Damaged) << c.name;
      EXPECT_TRUE(e.Message().contains(QStringLiteral("part.xml"))) << c.name;
    }
  }
}

TEST(XmlSerialize, WritesTheStandaloneDeclarationOnce) {
  pugi::xml_document doc;
  xml::Parse(doc, Doc(QStringLiteral("<?xml version=\"1.0\"?><a x=\"1&amp;2\">t&lt;</a>")), QStringLiteral("t"));
  // The input's own declaration has no encoding and no standalone, so the expected text shows it
  // replaced rather than kept beside a second one. The escapes in the attribute and in the text
  // must come back as they went in.
  EXPECT_EQ(Serialized(doc), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                                            "<a x=\"1&amp;2\">t&lt;</a>"));
}

TEST(XmlText, PreserveOnlyWhereWhiteSpaceIsAtTheEdges) {
  pugi::xml_document doc;
  pugi::xml_node t = doc.append_child("w:t");
  xml::SetText(t, QStringLiteral(" lead"));
  EXPECT_STREQ(t.attribute("xml:space").value(), "preserve");
  // Works on the node that the call before gave xml:space, so this proves that SetText also
  // removes the attribute when the new text no longer needs it. A fresh node here would prove
  // nothing.
  xml::SetText(t, QStringLiteral("inner space"));
  EXPECT_FALSE(t.attribute("xml:space"));
  xml::SetText(t, QStringLiteral("\u00e4 trail "));
  EXPECT_STREQ(t.attribute("xml:space").value(), "preserve");
  EXPECT_EQ(QString::fromUtf8(t.text().get()), QStringLiteral("\u00e4 trail "));
}

struct PrefixCase {
  const char* name;
  QString input;
  QString expected;  // root element after canonicalisation
};

// Compares whole serialised roots, so the place of each namespace declaration and attribute counts
// too. In the last case k is bound to the w14 namespace and becomes w14, while w is bound to a
// foreign one and must give way to a generated ns1; mc:Ignorable lists prefixes as plain text, so
// "k w" has to turn into "w14 ns1" along with the elements.
TEST(XmlPrefixes, AreMadeCanonical) {
  const QString w14 = QLatin1String(ns::w14);
  const QString mc = QLatin1String(ns::mc);
  const std::vector<PrefixCase> cases = {
      {"already canonical",
       QStringLiteral("<w:p xmlns:w=\"%1\"><w:r/></w:p>").arg(kW),
       QStringLiteral("<w:p xmlns:w=\"%1\"><w:r/></w:p>").arg(kW)},
      {"other prefix",
       QStringLiteral("<x:p xmlns:x=\"%1\"><x:pPr><x:jc x:val=\"left\"/></x:pPr></x:p>").arg(kW),
       QStringLiteral("<w:p xmlns:w=\"%1\"><w:pPr><w:jc w:val=\"left\"/></w:pPr></w:p>").arg(kW)},
      {"default namespace",
       QStringLiteral("<p xmlns=\"%1\"><r a=\"1\"/></p>").arg(kW),
       QStringLiteral("<w:p xmlns:w=\"%1\"><w:r a=\"1\"/></w:p>").arg(kW)},
      {"re-declared below the root",
       QStringLiteral("<w:p xmlns:w=\"%1\"><w:r xmlns:w=\"%1\"><w:t>x</w:t></w:r></w:p>").arg(kW),
       QStringLiteral("<w:p xmlns:w=\"%1\"><w:r><w:t>x</w:t></w:r></w:p>").arg(kW)},
      {"declared where first used, as Word does for pictures",
       QStringLiteral("<w:document xmlns:w=\"%1\"><w:body><a:graphic xmlns:a=\"%2\"><pic:pic xmlns:pic=\"%3\"/>"
                      "</a:graphic></w:body></w:document>")
           .arg(kW, QLatin1String(ns::a), QLatin1String(ns::pic)),
       QStringLiteral("<w:document xmlns:w=\"%1\" xmlns:a=\"%2\" xmlns:pic=\"%3\"><w:body><a:graphic><pic:pic/>"
                      "</a:graphic></w:body></w:document>")
           .arg(kW, QLatin1String(ns::a), QLatin1String(ns::pic))},
      {"foreign namespace on our prefix, ignorable list follows",
       QStringLiteral("<d xmlns=\"urn:x\" xmlns:w=\"urn:foreign\" xmlns:k=\"%1\" xmlns:mc=\"%2\" mc:Ignorable=\"k w\">"
                      "<w:e/><k:f/></d>")
           .arg(w14, mc),
       QStringLiteral("<d xmlns:mc=\"%2\" xmlns:w14=\"%1\" xmlns=\"urn:x\" mc:Ignorable=\"w14 ns1\" xmlns:ns1=\"urn:foreign\">"
                      "<ns1:e/><w14:f/></d>")
           .arg(w14, mc)},
  };
  for (const auto& c : cases) {
    pugi::xml_document doc;
    xml::Parse(doc, c.input.toUtf8(), QStringLiteral("t"));
    EXPECT_EQ(Root(doc), c.expected) << c.name;
  }
}

TEST(SchemaOrder, InsertsAtTheSchemaPlace) {
  pugi::xml_document doc;
  doc.load_string("<w:pPr><w:pStyle/><w:x-unknown/><w:rPr/></w:pPr>");
  pugi::xml_node pPr = doc.document_element();
  // The w:jc belongs between w:pStyle and w:rPr, and the unknown element already sits in that gap,
  // so this pins on which side of it the new child lands. The w:sectPr added below ranks after
  // w:rPr and therefore goes to the very end, past the unknown one.
  SchemaOrder::PPr().Insert(pPr, "w:jc");
  SchemaOrder::PPr().Ensure(pPr, "w:pStyle");  // exists: nothing added
  SchemaOrder::PPr().Insert(pPr, "w:sectPr");
  std::string names;
  for (pugi::xml_node c : pPr.children()) names += std::string(c.name()) + " ";
  // Known children go before the first later one; the unknown one counts
  // as coming after every known child.
  EXPECT_EQ(names, "w:pStyle w:jc w:x-unknown w:rPr w:sectPr ");
}

TEST(SchemaOrder, HeaderAndFooterReferencesShareARank) {
  pugi::xml_document doc;
  doc.load_string("<w:sectPr><w:footerReference/><w:pgSz/></w:sectPr>");
  // With equal ranks the new reference goes after the one already there, not before it. The w:type
  // added next must then pass both references and still stop in front of w:pgSz. IsOrdered has to
  // accept the same result, footer before header included.
  SchemaOrder::SectPr().Insert(doc.document_element(), "w:headerReference");
  SchemaOrder::SectPr().Insert(doc.document_element(), "w:type");
  std::string names;
  for (pugi::xml_node c : doc.document_element().children()) names += std::string(c.name()) + " ";
  EXPECT_EQ(names, "w:footerReference w:headerReference w:type w:pgSz ");
  EXPECT_TRUE(SchemaOrder::SectPr().IsOrdered(doc.document_element()));
}

TEST(SchemaOrder, SettingsAndOrderCheck) {
  pugi::xml_document doc;
  doc.load_string("<w:settings><w:zoom/><w:defaultTabStop/><w:compat/><w14:docId/></w:settings>");
  pugi::xml_node s = doc.document_element();
  SchemaOrder::Settings().Insert(s, "w:trackRevisions");
  SchemaOrder::Settings().Insert(s, "w:evenAndOddHeaders");
  // Known to the schema order and later than w:compat, yet it must stay ahead of w14:docId, so a
  // plain append would fail here.
  SchemaOrder::Settings().Insert(s, "w:listSeparator");
  std::string names;
  for (pugi::xml_node c : s.children()) names += std::string(c.name()) + " ";
  EXPECT_EQ(names,
            "w:zoom w:trackRevisions w:defaultTabStop w:evenAndOddHeaders w:compat w:listSeparator w14:docId ");
  pugi::xml_document bad;
  bad.load_string("<w:rPr><w:sz/><w:b/></w:rPr>");
  std::string offender;
  // Of the pair w:sz, w:b the reported offender is the second: the child that comes too late, not
  // the one it should have preceded.
  EXPECT_FALSE(SchemaOrder::RPr().IsOrdered(bad.document_element(), &offender));
  EXPECT_EQ(offender, "w:b");
}

}  // namespace
