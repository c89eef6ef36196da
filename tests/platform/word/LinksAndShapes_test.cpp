// Links added over ranges (text, cells; addresses stored as URIs) and inline
// pictures' heights (a same-value set keeps the document saved).
#include "DocFixture.h"
#include "HyperlinksImpl.h"
#include "Package.h"
#include "PackageValidator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace word;

namespace {

// A hyperlink element holds only a relationship id; the address itself is in the main part's
// relationships. Target looks it up there and returns an empty string for an unknown id, so a lost
// relationship shows up as a failed comparison.
struct Fixture : wordtest::DocFixture {
  QString Target(const QString& id) {
    auto& s = impl->S();
    auto* r = s.pkg->Rels(s.mainPart).ById(id);
    return r ? r->target : QString();
  }
};

TEST(Hyperlinks, AddressesBecomeUris) {
  // In a file path a # belongs to the name and becomes %23, while in a web address it starts the
  // fragment and stays, as does the query. A drive path gets three slashes after "file:", but a
  // network path has its server in the host's place and gets two. Letters beyond ASCII are escaped
  // as UTF-8 bytes, so Ä becomes %C3%84.
  const struct {
    const char* address;
    const char* uri;
  } cases[] = {
      {"Chapter 1\\Doc #1.docx", "Chapter%201/Doc%20%231.docx"},
      {"../up/Ä.docx", "../up/%C3%84.docx"},
      {"C:\\Export\\a b.docx", "file:///C:/Export/a%20b.docx"},
      {"/home/u/a b.docx", "file:///home/u/a%20b.docx"},
      {"\\\\server\\share\\x.docx", "file://server/share/x.docx"},
      {"https://example.org/a b?q=1#top", "https://example.org/a%20b?q=1#top"},
      {"mailto:someone@example.org", "mailto:someone@example.org"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ooxml::AddressToUri(QString::fromUtf8(c.address)), QString::fromUtf8(c.uri)) << c.address;
}

TEST(Hyperlinks, ReplaceTheRangeWithALinkedRun) {
  Fixture f;
  f.doc->Content()->SetText(QStringLiteral("see here now"));
  // Taken before the link is added, to show that existing ranges move along. "here" has 4
  // characters and its replacement 12, so "now" moves from 9-12 to 17-20, the offsets used for the
  // second link below.
  auto tail = f.doc->Range(9, 12);  // "now"
  f.doc->SetSaved(true);
  auto link = f.doc->Hyperlinks()->Add(f.doc->Range(4, 8), QStringLiteral("Folder\\Doc 1.docx"), std::nullopt,
                                       QStringLiteral("tip"), QStringLiteral("the document"));
  EXPECT_EQ(f.Text(), QStringLiteral("see the document now\r"));
  EXPECT_EQ(f.Text(), f.Rewalked());
  EXPECT_EQ(tail->Text(), QStringLiteral("now"));
  EXPECT_FALSE(f.doc->Saved());
  // Address gives back the path as the caller wrote it, although the relationship stores the URI
  // form checked below.
  EXPECT_EQ(link->Address(), QStringLiteral("Folder\\Doc 1.docx"));
  EXPECT_EQ(f.doc->Hyperlinks()->Count(), 1);

  pugi::xml_node h = f.Body().select_node(".//w:hyperlink").node();
  EXPECT_EQ(f.Target(QString::fromUtf8(h.attribute("r:id").value())), QStringLiteral("Folder/Doc%201.docx"));
  EXPECT_STREQ(h.attribute("w:tooltip").value(), "tip");
  EXPECT_STREQ(h.child("w:r").child("w:rPr").child("w:rStyle").attribute("w:val").value(), "Hyperlink");
  EXPECT_EQ(f.doc->Styles()->Item(QStringLiteral("Hyperlink"))->Type(), 2);

  // Without TextToDisplay the old text stays; a sub-address is a bookmark link.
  f.doc->Hyperlinks()->Add(f.doc->Range(17, 20), std::nullopt, QStringLiteral("_Toc100000001"));
  EXPECT_EQ(f.Text(), QStringLiteral("see the document now\r"));
  // A link inside the document names its bookmark in w:anchor. It stands behind the first link,
  // hence index 1 in document order.
  EXPECT_STREQ(f.Body().select_nodes(".//w:hyperlink")[1].node().attribute("w:anchor").value(), "_Toc100000001");
  EXPECT_THROW(f.doc->Hyperlinks()->Add(f.doc->Range(0, 3)), WordError);  // neither address nor sub-address

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("links.docx"));
  ASSERT_TRUE(f.doc->SaveAs({.FileName = path}));
  const auto report = wordtest::ValidatePackage(path);
  EXPECT_TRUE(report.Ok() && report.warnings.isEmpty()) << report.ToString().toStdString();
}

// A paragraph holding an inline picture of 100 x 50 pt, its aspect locked.
const char* const kPicture =
    "<w:p xmlns:w='http://schemas.openxmlformats.org/wordprocessingml/2006/main'"
    " xmlns:wp='http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing'"
    " xmlns:a='http://schemas.openxmlformats.org/drawingml/2006/main'"
    " xmlns:pic='http://schemas.openxmlformats.org/drawingml/2006/picture'>"
    "<w:r><w:drawing><wp:inline><wp:extent cx='1270000' cy='635000'/><wp:docPr id='1' name='P'/>"
    "<wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect='1'/></wp:cNvGraphicFramePr>"
    "<a:graphic><a:graphicData><pic:pic><pic:spPr><a:xfrm><a:off x='0' y='0'/><a:ext cx='1270000' cy='635000'/>"
    "</a:xfrm></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";

// Sizes are stored in EMU, 12700 to the point, so 635000 is 50 pt. They stand both in wp:extent
// and in the picture's own a:ext, and SetHeight has to keep the two in step.
TEST(InlineShapes, HeightInPointsAndASameValueSetChangesNothing) {
  Fixture f;
  pugi::xml_document frag;
  ASSERT_TRUE(frag.load_string(kPicture));
  pugi::xml_node body = f.Body();
  // A deleted picture (last) is not in the text and not counted.
  pugi::xml_node gone = body.insert_copy_before(frag.first_child(), body.child("w:p"));
  // Moves the run into a w:del, which makes it a tracked deletion while its XML stays in the body.
  gone.append_child("w:del").append_move(gone.child("w:r"));
  for (const char* ns : {"xmlns:w", "xmlns:wp", "xmlns:a", "xmlns:pic"}) gone.remove_attribute(ns);
  // Both copies go in front of the deleted one, so the live pictures are items 1 and 2. The
  // namespace declarations can be dropped because pugixml treats the prefix as part of the name
  // and finds the elements without them.
  for (int i = 0; i < 2; ++i) {
    pugi::xml_node p = body.insert_copy_before(frag.first_child(), gone);
    for (const char* ns : {"xmlns:w", "xmlns:wp", "xmlns:a", "xmlns:pic"}) p.remove_attribute(ns);
  }
  // The nodes were put into the tree directly, behind the index's back, so it has to be rebuilt
  // before the pictures are looked up.
  f.impl->Index().RebuildAll();
  f.doc->SetSaved(true);

  auto shapes = f.doc->InlineShapes();
  ASSERT_EQ(shapes->Count(), 2);
  EXPECT_FLOAT_EQ(shapes->Item(1)->Height(), 50.0f);
  // Writing back the height just read must not count as a change, even after the trip from EMU to
  // a float in points and back.
  for (int i = 1; i <= shapes->Count(); ++i) shapes->Item(i)->SetHeight(shapes->Item(i)->Height());
  EXPECT_TRUE(f.doc->Saved());

  // With the aspect locked, halving the height to 25 pt also halves the width from 100 to 50 pt:
  // cy becomes 317500 and cx 635000.
  shapes->Item(2)->SetHeight(25.0f);
  EXPECT_FALSE(f.doc->Saved());
  EXPECT_FLOAT_EQ(shapes->Item(2)->Height(), 25.0f);
  pugi::xml_node inl = f.Body().select_nodes(".//wp:inline")[1].node();
  EXPECT_EQ(inl.child("wp:extent").attribute("cx").as_llong(), 635000);  // the width followed
  EXPECT_EQ(inl.select_node(".//a:xfrm/a:ext").node().attribute("cy").as_llong(), 317500);
  // The XML still holds a third inline picture, but it is the deleted one, so it cannot be reached
  // by number.
  EXPECT_THROW(shapes->Item(3), WordError);
  EXPECT_THROW(shapes->Item(1)->SetHeight(-1.0f), WordError);
}

}  // namespace
