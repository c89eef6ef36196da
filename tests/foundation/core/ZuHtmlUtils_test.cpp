/*
 * Checks the HTML string helpers and the small HTML tree helpers by comparing exact output, so a
 * changed blank, quote or semicolon in a generated style counts as a failure. The first tests need
 * no set-up and treat each helper as text in, text out. The lookup tests parse a document first
 * and then walk it from its root. The last test also swaps the process-wide launcher for a
 * recording one, so that following a link leaves a list of calls to compare.
 */
#include <gtest/gtest.h>

#include "ZuHclUtilsU.h"
#include "SysUtilsU.h"
#include "ZuHtmlUtils.h"
#include "shell/Launcher.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// One address with the result expected from each of the two helpers. Changed is the return value
// that both must give.
struct TEmailCase {
  const char* In;
  bool Changed;
  const char* Bold;
  const char* Gray;
};

TEST(ZuHtmlUtils, EmailAddressParts) {
  const TEmailCase cases[] = {
      {"john@example.com", true, "<b>john</b>@example.com", "john<span style=\"color:#6e6e6e; \">@example.com</span>"},
      {"j@x", true, "<b>j</b>@x", "j<span style=\"color:#6e6e6e; \">@x</span>"},
      {"@example.com", false, "@example.com", "@example.com"},
      {"no-at-sign", false, "no-at-sign", "no-at-sign"},
      {"", false, "", ""},
  };
  for (const auto& c : cases) {
    // Both helpers edit their argument in place, so each gets its own copy of the input.
    QString bold = QString::fromUtf8(c.In), gray = QString::fromUtf8(c.In);
    // A change needs an "@" with something before it: "j@x" is split after the j, while
    // "@example.com" and the empty string come back untouched with false.
    EXPECT_EQ(TZuHtmlUtils::BoldUserNameOfEmailAddress(bold), c.Changed) << c.In;
    EXPECT_EQ(bold, QString::fromUtf8(c.Bold));
    EXPECT_EQ(TZuHtmlUtils::GrayOutDomainNameOfEmailAddress(gray), c.Changed) << c.In;
    EXPECT_EQ(gray, QString::fromUtf8(c.Gray));
  }
}

TEST(ZuHtmlUtils, Wrappers) {
  QString empty;
  // Empty content is never wrapped, so no empty tag pair reaches the page; the string stays empty
  // and the result is false.
  EXPECT_FALSE(TZuHtmlUtils::TryWrapAsGraySpan(empty, "x"));
  EXPECT_EQ(empty, "");
  EXPECT_EQ(TZuHtmlUtils::WrapAsGraySpan("", "a:b"), "");
  // The extra style is appended after the fixed colour, as it was given and without a closing
  // semicolon.
  EXPECT_EQ(TZuHtmlUtils::WrapAsGraySpan("t", "font-size: 9px"),
            "<span style=\"color:#6e6e6e; font-size: 9px\">t</span>");
  EXPECT_EQ(TZuHtmlUtils::WrapAsCompactParagraph("c"),
            "<p style=\"white-space: nowrap; margin-top: 0; margin-bottom: 0\">c</p>");
  EXPECT_EQ(TZuHtmlUtils::WrapAsNoWordwrapPTag("c"), "<p style=\"white-space: nowrap\">c</p>");
  EXPECT_EQ(TZuHtmlUtils::WrapAsStrongTag("s", "color: blue"), "<strong style=\"color: blue\">s</strong>");
  EXPECT_EQ(TZuHtmlUtils::WrapAsRedSpan("r", ""), "<span style=\"color: red; \">r</span>");
  // Braces in a style passed by the caller must survive, even where they look like a placeholder.
  EXPECT_EQ(TZuHtmlUtils::WrapAsDiv("d", "x{{extraStyles}}"), "<div style=\"x{{extraStyles}}\">d</div>");
  EXPECT_EQ(TZuHtmlUtils::GenATag("Home", "http://h/"), "<a href=\"http://h/\">Home</a>");
  EXPECT_EQ(TZuHtmlUtils::GenATag("", "http://h/"), "");
}

TEST(ZuHtmlUtils, WrapAsPTagChecksForATag) {
  // With the check on, text that already starts with a tag after its leading blanks is returned
  // unchanged; with it off, "<b>x</b>" is still put in a paragraph.
  EXPECT_EQ(TZuHtmlUtils::WrapAsPTag("  <div>x</div>", true), "  <div>x</div>");
  EXPECT_EQ(TZuHtmlUtils::WrapAsPTag("a", true), "<p>a</p>");
  EXPECT_EQ(TZuHtmlUtils::WrapAsPTag("<b>x</b>", false), "<p><b>x</b></p>");
}

TEST(ZuHtmlUtils, CenteredPage) {
  const QString page = TZuHtmlUtils::WrapAsCenteredHtmlPage("Hello {{TITLE}}", "T", 5);
  const QStringList lines = page.split("\r\n");
  // The checks below pick lines by index, so the number of lines must be right first.
  ASSERT_EQ(lines.size(), 20);
  EXPECT_EQ(lines[3], "  <meta http-equiv=\"refresh\" content=\"5\"/>");
  EXPECT_EQ(lines[4], "  <title>T</title>");
  // The title also replaces a placeholder inside the content that was passed in.
  EXPECT_EQ(lines[16], "  Hello T");  // every placeholder, any case
  EXPECT_EQ(lines[19], "</html>");

  // Zero and negative seconds give no refresh tag. The line stays as two blanks, so the later line
  // numbers do not shift.
  for (int seconds : {0, -3}) {
    const QStringList plain = TZuHtmlUtils::WrapAsCenteredHtmlPage("c", "T", seconds).split("\r\n");
    EXPECT_EQ(plain[3], "  ") << seconds;
  }
  const QStringList untitled = TZuHtmlUtils::WrapAsCenteredHtmlPage("c", "", 0).split("\r\n");
  EXPECT_EQ(untitled[4], "  <title></title>");
}

TEST(ZuHtmlUtils, EscapeHtmlTags) {
  EXPECT_EQ(TZuHtmlUtils::EscapeHtmlTags("<a href=\"x\">&</a>"), "&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;");
  EXPECT_EQ(TZuHtmlUtils::EscapeHtmlTags(QString::fromUtf8("plain é")), QString::fromUtf8("plain é"));
}

TEST(ZuHtmlUtils, ColourRoundTrip) {
  // Red sits in the low byte and blue in the third: 255 gives FF, 0 gives 00 and 16 gives 10,
  // which reads as #FF0010.
  const quint32 colour = 255 | (0 << 8) | (16 << 16);
  EXPECT_EQ(TZuHtmlUtils::ColorToHtml(colour), "#FF0010");
  EXPECT_EQ(TZuHtmlUtils::HtmlColorToColor("#FF0010"), colour);
  EXPECT_EQ(TZuHtmlUtils::HtmlColorToColor("FF0010"), colour);
  // System colour values keep only their low three bytes.
  EXPECT_EQ(TZuHtmlUtils::ColorToHtml(0xFF123456u), "#563412");
  for (quint32 c : {0x000000u, 0xFFFFFFu, 0x0A0B0Cu, 0xABCDEFu})
    EXPECT_EQ(TZuHtmlUtils::HtmlColorToColor(TZuHtmlUtils::ColorToHtml(c)), c);
}

TEST(ZuHtmlUtils, StripHtmlMarkups) {
  EXPECT_EQ(TZuHtmlUtils::StripHtmlMarkups("a<b>b</b>c"), "abc");
  // A tag that is never closed swallows the rest of the text, while a ">" with no "<" before it is
  // ordinary text.
  EXPECT_EQ(TZuHtmlUtils::StripHtmlMarkups("abc<span"), "abc");
  EXPECT_EQ(TZuHtmlUtils::StripHtmlMarkups("a > b"), "a > b");
  EXPECT_EQ(TZuHtmlUtils::StripHtmlMarkups(""), "");
}

TEST(ZuHclUtils, TextHelpers) {
  // A CR LF pair counts as one break, and a lone LF or CR as one each. In the reverse order, LF
  // CR, they are two breaks.
  EXPECT_EQ(TZuHclUtils::ConvertLinebreaksToBr("a\r\nb\nc\rd"), "a<br>b<br>c<br>d");
  EXPECT_EQ(TZuHclUtils::ConvertLinebreaksToBr("\n\r"), "<br><br>");
  // With these flags the tab stays, while the line break and the character 0x01 are dropped.
  EXPECT_EQ(TZuHclUtils::RemoveControlCharactersFromHtml("a\tb\r\nc\x01", false, true), "a\tbc");
  // Only the first character after leading white space decides, so a tag later in the text does
  // not make it HTML.
  EXPECT_TRUE(TZuHclUtils::IsHtml("  \n<p>"));
  EXPECT_FALSE(TZuHclUtils::IsHtml("a <p>"));
  EXPECT_FALSE(TZuHclUtils::IsHtml(""));
}

TEST(ZuHclUtils, ExtractTextFromHtml) {
  EXPECT_EQ(TZuHclUtils::ExtractTextFromHtml("<p>Hello <b>world</b></p>"), "Hello world");
  EXPECT_EQ(TZuHclUtils::ExtractTextFromHtml("not html <b>"), "not html <b>");
  // Markup that gives no document at all comes back as it was.
  for (const char* broken : {"<", "  <", "<!--"})
    EXPECT_EQ(TZuHclUtils::ExtractTextFromHtml(broken), QString::fromUtf8(broken)) << broken;
  // Unclosed tags are read leniently.
  EXPECT_EQ(TZuHclUtils::ExtractTextFromHtml("<div><p>one<p>two"), "onetwo");
}

TEST(ZuHclUtils, LookupsAreDepthFirstInOrder) {
  const TZuHtmlDom dom(
      "<html><body>"
      "<div class=\"x\"><span class=\"hit\">inner</span></div>"
      "<span class=\"hit\">second</span>"
      "<span class=\"Hit\">case</span>"
      "</body></html>");
  const TZuHtmlElement body = TZuHclUtils::FindChildElementByTagClass(dom.Root(), "body", "");
  ASSERT_FALSE(body.IsNull());
  const TZuHtmlElement first = TZuHclUtils::FindChildElementByTagClass(dom.Root(), "span", "hit");
  EXPECT_EQ(first.Text(), "inner");  // the nested one comes before its parent's next sibling
  EXPECT_EQ(TZuHclUtils::FindChildElementByTagClass(dom.Root(), "span", "Hit").Text(), "case");
  // Tag names are matched with their case, as class names are.
  EXPECT_TRUE(TZuHclUtils::FindChildElementByTagClass(dom.Root(), "SPAN", "hit").IsNull());
  // A node is tested before its children.
  EXPECT_EQ(TZuHclUtils::FindChildElementByTagClass(dom.Root(), "div", "x").Tag(), "div");

  const TZuHtmlElement text = TZuHclUtils::GetFirstTextChild(dom.Root());
  ASSERT_TRUE(text.IsText());
  EXPECT_EQ(text.Text(), "inner");
  // Neither an element without text below it nor a null element is an error: both give a null
  // result.
  EXPECT_TRUE(TZuHclUtils::GetFirstTextChild(TZuHtmlDom("<html><body><br></body></html>").Root()).IsNull());
  EXPECT_TRUE(TZuHclUtils::GetFirstTextChild(TZuHtmlElement()).IsNull());
}

}  // namespace


namespace {

TEST(ZuHclUtils, LinkedFilesAndFoldersAreShown) {
  auto launcher = std::make_shared<qn::TRecordingLauncher>();
  const auto previous = qn::SetLauncher(launcher);
  QTemporaryDir dir;
  const QString file = dir.filePath("notes.txt");
  // The file only has to exist, so it is created empty.
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();

  // All three paths go into one arg call, which fills the places in a single pass; a percent sign
  // in a path is not taken for another place.
  const TZuHtmlDom dom(QStringLiteral("<p><a href=\"%1\">file</a><a href=\"%2\">folder</a><a href=\"%3\">none</a></p>")
                           .arg(file, dir.path(), dir.filePath("missing")));
  const auto links = TZuHclUtils::FindChildElementByTagClass(dom.Root(), "p", "").Children();
  ASSERT_EQ(links.size(), 3u);
  EXPECT_TRUE(TZuHclUtils::TryShowLinkedFileInExplorer(links[0]));
  EXPECT_TRUE(TZuHclUtils::TryShowLinkedFileInExplorer(links[1]));
  // A target that does not exist gives false and reaches the launcher with no call, hence two
  // calls for three links.
  EXPECT_FALSE(TZuHclUtils::TryShowLinkedFileInExplorer(links[2]));
  const auto calls = launcher->Calls();
  ASSERT_EQ(calls.size(), 2u);
  // A file is shown in its folder, while a folder is itself opened.
  EXPECT_EQ(calls[0].Kind, "show");
  EXPECT_EQ(calls[0].Args.value(0), file);
  EXPECT_EQ(calls[1].Kind, "open");
  EXPECT_EQ(calls[1].Args.value(0), dir.path());

  // A folder the shell cannot open raises.
  launcher->SetResult(qn::SE_ERR_NOASSOC);
  EXPECT_THROW(TZuHclUtils::TryShowLinkedFileInExplorer(dir.path()), Exception);
  qn::SetLauncher(previous);
}

}  // namespace
