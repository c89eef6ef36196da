/*
 * Pins the results of static text, numbering, hash, key-code, geometry and language-id helpers,
 * for the most part against literal expected values. Where one routine has many cases, a table of
 * rows runs through a single loop and the input is streamed into the failure message, so a broken
 * row can be told from its neighbours. The tests share no fixture and no state, so they can run in
 * any order. Several expectations fix conventions that callers depend on, such as one-based
 * positions and the value that stands for "not found".
 */
#include "TobrinUtils.h"

#include <gtest/gtest.h>

namespace {

// Decodes the literal as UTF-8, so the bytes \xc3\xbc become the single character ü. Literals such
// as "\x9f" "e" are written in two pieces because a hex escape would otherwise take the following
// letter as another digit.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// ---------------------------------------------------------------- wrapping

TEST(TZuHelperWrap, WrapTable) {
  struct TCase {
    const char* Line;
    int MaxCol;
    const char* Expected;
  };
  // A break goes in after the last break character that still fits, and that character stays on
  // the upper line. With column 5, "aaa    bbb" keeps "aaa" and two blanks, and the other two
  // blanks vanish. The hyphen and the comma also count as break characters.
  const TCase cases[] = {
      {"short", 20, "short"},
      {"aaa bbb ccc", 5, "aaa \nbbb \nccc"},
      // The blanks after a break are skipped, not carried to the next line.
      {"aaa    bbb", 5, "aaa  \nbbb"},
      {"aaaa-bbbb,cccc", 6, "aaaa-\nbbbb,\ncccc"},
      // A word longer than the column stays whole.
      {"abcdefghij klm", 4, "abcdefghij \nklm"},
      // An existing break restarts the count.
      {"aaa\nbbb ccc", 5, "aaa\nbbb \nccc"},
      // An existing line break right after a new break is not doubled.
      {"aaaa \nbbbb", 4, "aaaa \nbbbb"},
      // A long sentence in double quotes still wraps: quotes protect nothing.
      {"\"one two three four\"", 9, "\"one two \nthree \nfour\""},
      {"it's o'clock now", 6, "it's \no'clock \nnow"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TZuHelper::MyWideWrapText(S(c.Line), c.MaxCol), S(c.Expected)) << c.Line << " at " << c.MaxCol;
}

TEST(TZuHelperWrap, QuoteAwareRoutineKeepsQuotedRunsWhole) {
  // The arguments are the text, the break to insert, the characters that allow a break, and the
  // column. The quoted run is 15 characters long against a column of 6, yet it comes out in one
  // piece, with breaks only before and after it.
  EXPECT_EQ(WrapTextOutsideQuotes(S("say \"one two three\" now"), S("\n"), S(" "), 6),
            S("say \n\"one two three\" \nnow"));
  // A single quote is closed only by a single quote.
  EXPECT_EQ(WrapTextOutsideQuotes(S("'a \"b c' d e"), S("\n"), S(" "), 3), S("'a \"b c' \nd \ne"));
  // Quotes inside text do not matter when they do not protect.
  EXPECT_EQ(WrapTextOutsideQuotes(S("say \"one two\""), S("\n"), S(" "), 6, false), S("say \n\"one \ntwo\""));
}

TEST(TZuHelperWrap, BreakStringAndAnsiVariant) {
  // The third argument replaces the set of break characters and the fourth the inserted text. "aaa
  // " fills the four columns exactly, so the blank still fits before the break.
  EXPECT_EQ(TZuHelper::MyWideWrapText(S("aaa bbb"), 4, S(" "), S("\r\n")), S("aaa \r\nbbb"));
  // The first word is four characters in six UTF-8 bytes. Both two-byte letters must come through
  // undivided, with the break after the blank.
  EXPECT_EQ(TZuHelper::MyWrapText(QByteArray("gr\xc3\xbc\xc3\x9f dich"), 5), QByteArray("gr\xc3\xbc\xc3\x9f \ndich"));
  // Characters that are not break characters never break, whatever their
  // low byte ("\u0120" shares its low byte with the blank).
  EXPECT_EQ(TZuHelper::MyWideWrapText(S("aaa\xc4\xa0" "bbb ccc"), 4), S("aaa\xc4\xa0" "bbb \nccc"));
}

TEST(TZuHelperWrap, ShouldTextBeWrapped) {
  // The whole text is longer than 10, but each line is measured by itself, and both "\n" and
  // "\r\n" end a line.
  EXPECT_FALSE(TZuHelper::ShouldTextBeWrapped(S("short\nlines\r\nonly"), 10));
  EXPECT_TRUE(TZuHelper::ShouldTextBeWrapped(S("short\nthis line is long"), 10));
  // The word is far over the column but offers no place to break, so wrapping could not change it
  // and the answer is no.
  EXPECT_FALSE(TZuHelper::ShouldTextBeWrapped(S("unbreakablewordoverthecolumn"), 10));
}

// ---------------------------------------------------------------- matching

TEST(TZuHelperMatch, WideStrMatchesTable) {
  // Index is the one-based position in S where matching starts. From there the mask must cover the
  // whole rest: "b*" fits "abc" from 2, while "ab" from 1 fails because the "c" is left over.
  struct TCase {
    const char* Mask;
    const char* S;
    int Index;
    bool Expected;
  };
  // Rows such as "*ab" against "aaab" need the star to try again: taking nothing or one "a" leads
  // to a mismatch, and only taking two leaves "ab" for the rest of the mask. Matching is
  // case-sensitive, and an empty text is allowed with Index 1.
  const TCase cases[] = {
      {"*", "", 1, true},         {"a*", "", 1, false},      {"abc", "abc", 1, true},
      {"ABC", "abc", 1, false},   {"a?c", "abc", 1, true},   {"a?c", "ac", 1, false},
      {"*.txt", "a.txt", 1, true}, {"*.txt", "a.txt.bak", 1, false}, {"a*b*c", "axxbyyc", 1, true},
      {"a*b", "aab", 1, true},    {"*ab", "aaab", 1, true},  {"a**", "a", 1, true},
      {"b*", "abc", 2, true},     {"c", "abc", 3, true},     {"ab", "abc", 1, false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TZuHelper::WideStrMatches(S(c.Mask), S(c.S), c.Index), c.Expected) << c.Mask << " ~ " << c.S;
}

TEST(TZuHelperMatch, WideStrMatchesErrors) {
  try {
    TZuHelper::WideStrMatches(QString(), S("abc"));
    // FAIL returns from the test at once, so a call that does not throw cannot slip past the check
    // of the message.
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), S("TZuHelper.WideStrMatches: aSubstrWithMask cannot be blank"));
  }
  // "abc" has the positions 1 to 3, so 0 and 4 are the nearest values outside on either side. The
  // mask itself is valid, which leaves the index as the only cause of the exception.
  for (int index : {0, 4, -1}) {
    try {
      TZuHelper::WideStrMatches(S("a*"), S("abc"), index);
      FAIL() << "no exception for " << index;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), S("TZuHelper.WideStrMatches: Index out of range"));
    }
  }
}

TEST(TZuHelperMatch, FileNameMatch) {
  // An empty mask accepts the name instead of rejecting it.
  EXPECT_TRUE(TZuHelper::WideIsFileNameMatch(S("x"), S("")));
  // The name has no dot, yet "*.*" must take it, as file masks do on Windows. A plain wildcard
  // match of "README" against this mask would fail for want of the dot.
  EXPECT_TRUE(TZuHelper::WideIsFileNameMatch(S("README"), S("*.*")));
  // Case is ignored unless the third argument is true, the opposite of WideStrMatches, where "ABC"
  // does not match "abc".
  EXPECT_TRUE(TZuHelper::WideIsFileNameMatch(S("Report.DOCX"), S("*.docx")));
  EXPECT_FALSE(TZuHelper::WideIsFileNameMatch(S("Report.DOCX"), S("*.docx"), true));
  EXPECT_TRUE(TZuHelper::WideIsFileNameMatch(S("README"), S("*.")));  // a dot is appended
  EXPECT_FALSE(TZuHelper::WideIsFileNameMatch(S("README"), S("*.txt")));
}

// ---------------------------------------------------------------- small text routines

TEST(TZuHelperText, PositionsAndContainment) {
  // Both searches count from 1, but they report a miss differently: WidePos gives 0 and
  // WideLastPos gives -1. A caller that swaps one for the other has to change its test for "not
  // found" too.
  EXPECT_EQ(TZuHelper::WidePos(S("lo"), S("hello")), 4);
  EXPECT_EQ(TZuHelper::WidePos(S("x"), S("hello")), 0);
  // An empty search text counts as not found, both here and in WideContainsStr below.
  // QString::contains would answer true for it.
  EXPECT_EQ(TZuHelper::WidePos(S(""), S("hello")), 0);
  EXPECT_EQ(TZuHelper::WideLastPos(S("l"), S("hello")), 4);
  EXPECT_EQ(TZuHelper::WideLastPos(S("x"), S("hello")), -1);
  EXPECT_TRUE(TZuHelper::WideContainsStr(S("Revision ONE"), S("one")));
  EXPECT_FALSE(TZuHelper::WideContainsStr(S("Revision ONE"), S("one"), true));
  EXPECT_FALSE(TZuHelper::WideContainsStr(S("abc"), S("")));
  EXPECT_TRUE(TZuHelper::WideStrEndsWith(S("file.txt"), S(".txt")));
  EXPECT_EQ(TZuHelper::WideFirstAlphaInString(S("12 ab")), 4);
  EXPECT_EQ(TZuHelper::WideFirstAlphaInString(S("123")), -1);
}

TEST(TZuHelperText, CaseAndOrder) {
  // A letter is raised at the start and after a blank, a hyphen or an apostrophe, and the others
  // are lowered.
  EXPECT_EQ(TZuHelper::WideTitleCase(S("hELLO wORLD-wide o'neil")), S("Hello World-Wide O'Neil"));
  // Only the first letter is touched here; the capital of "World" stays, where a true sentence
  // rule might lower it.
  EXPECT_EQ(TZuHelper::SentenceCase(S("hello World")), S("Hello World"));
  EXPECT_EQ(TZuHelper::SentenceCase(S("")), S(""));
  EXPECT_EQ(TZuHelper::WideUpperChar(QChar(u'\u00e4')), QChar(u'\u00c4'));
  EXPECT_EQ(TZuHelper::ReverseStr(S("abc")), S("cba"));
  // A character outside the BMP stays one character.
  EXPECT_EQ(TZuHelper::ReverseStr(S("a\xf0\x9f\x98\x80" "b")), S("b\xf0\x9f\x98\x80" "a"));
}

TEST(TZuHelperText, QuotesControlsAndAddresses) {
  QString q = S("\"abc\"");
  TZuHelper::RemoveQuotedChar(q, u'"');
  EXPECT_EQ(q, S("abc"));
  // Two quotes with nothing between them stay as they are, so the result is not an empty string.
  // Callers that expect one have to handle this text themselves.
  QString two = S("\"\"");
  TZuHelper::RemoveQuotedChar(two, u'"');
  EXPECT_EQ(two, S("\"\""));
  QByteArray a("'x'");
  TZuHelper::AnsiRemoveQuotedChar(a, '\'');
  EXPECT_EQ(a, QByteArray("x"));

  // XML 1.0 allows only tab, line feed and carriage return below the blank, so \x01 and \x1f are
  // dropped and those three are kept.
  EXPECT_EQ(TZuHelper::RemoveXmlUnsupportedCtrlChar(S("a\x01\tb\r\nc\x1f")), S("a\tb\r\nc"));
  EXPECT_TRUE(TZuHelper::ContainsNoneASCIICharacter(QByteArray("gr\xc3\xbc\xc3\x9f")));
  EXPECT_FALSE(TZuHelper::ContainsNoneASCIICharacter(QByteArray("plain")));

  // The name comes back without its quotes and without the blank before the angle bracket. A bare
  // address has no name part and gives an empty text, not the address.
  EXPECT_EQ(TZuHelper::ExtractNameFromEmailAddr(S("\"Jane Doe\" <jane@example.com>")), S("Jane Doe"));
  EXPECT_EQ(TZuHelper::ExtractNameFromEmailAddr(S("Jane Doe <jane@example.com>")), S("Jane Doe"));
  EXPECT_EQ(TZuHelper::ExtractNameFromEmailAddr(S("jane@example.com")), S(""));
}

TEST(TZuHelperText, UrlAndEmailTables) {
  struct TCase {
    const char* Text;
    bool Url, Email;
  };
  // In the rows where Email is true, Url is true as well, so IsUrl alone cannot tell a mail
  // address from a web link. The prefixes are compared without regard to case.
  const TCase cases[] = {
      {"www.example.com", true, false},
      {"WWW.EXAMPLE.COM", true, false},
      {"http://x.org", true, false},
      {"see HTTPS://x.org/a", false, false},  // a blank is refused
      {"ftp://files", true, false},
      {"ftps://host.example", true, false},
      {"news:comp.lang", true, false},
      {"mailto:someone", true, true},
      {"jane@example.com", true, true},
      {"jane.doe@example.com", true, true},  // a period before the at sign
      {"a@b.cc", false, false},              // too short for an address
      {"www.example.com.", false, false},    // ends with a period
      {"www..example.com", false, false},
      {"www.ex\xc3\xa4mple.com", false, false},
      {"abc", false, false},
      {"@example.com.x", false, false},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(TZuHelper::IsUrl(S(c.Text)), c.Url) << c.Text;
    EXPECT_EQ(TZuHelper::IsEmail(S(c.Text)), c.Email) << c.Text;
  }
}

TEST(TZuHelperText, LineLists) {
  QStringList lines{S(" a "), S("b"), S("  c")};
  TZuHelper::AddPrefixAndAppendix(lines, S("> "), true, 1, S(";"));
  EXPECT_EQ(lines, (QStringList{S(" a "), S("> b;"), S("> c;")}));

  QStringList plain{S("  x  "), S("\ty")};
  TZuHelper::TrimStrList(plain, false);
  EXPECT_EQ(plain, (QStringList{S("x"), S("y")}));
  QStringList indented{S("    a  "), S("      b"), S("    c")};
  // With true, only the indent shared by the lines is cut, so their relative indent survives: the
  // smallest is 4, and the line with 6 blanks keeps 2. Trailing blanks go as well.
  TZuHelper::TrimStrList(indented, true);
  EXPECT_EQ(indented, (QStringList{S("a"), S("  b"), S("c")}));
  // An empty line has no indent, so nothing is cut.
  QStringList withEmpty{S("  a"), S(""), S("  b")};
  TZuHelper::TrimStrList(withEmpty, true);
  EXPECT_EQ(withEmpty, (QStringList{S("  a"), S(""), S("  b")}));

  // "\n" and "\r\n" each count as one line end, even when mixed in one text. Asking for more lines
  // than there are gives an empty text.
  EXPECT_EQ(TZuHelper::RemoveLeadingLines(S("1\n2\r\n3\n4"), 2), S("3\n4"));
  EXPECT_EQ(TZuHelper::RemoveLeadingLines(S("1\n2"), 0), S("1\n2"));
  EXPECT_EQ(TZuHelper::RemoveLeadingLines(S("1\n2"), 5), S(""));
  EXPECT_EQ(TZuHelper::MaxLineLen({S("ab"), S("abcd"), S("")}), 4);
  EXPECT_EQ(TZuHelper::GetSpaceCount(S(" \t x ")), 3);
}

// ---------------------------------------------------------------- numbering

TEST(TZuHelperNumbering, RomanTable) {
  // The subtractive pairs are the cases to watch: 1994 is M, CM, XC and IV. Zero and negative
  // numbers have no Roman form and give an empty text.
  const std::pair<int, const char*> cases[] = {{1, "I"},     {4, "IV"},   {9, "IX"},         {14, "XIV"},
                                                {40, "XL"},   {90, "XC"},  {400, "CD"},       {1994, "MCMXCIV"},
                                                {2024, "MMXXIV"}, {3999, "MMMCMXCIX"}, {0, ""}, {-5, ""}};
  for (const auto& [value, text] : cases) EXPECT_EQ(TZuHelper::IntToRoman(value), S(text)) << value;
  EXPECT_EQ(TZuHelper::IntToRoman(14, false), S("xiv"));
}

TEST(TZuHelperNumbering, AbcTable) {
  // After Z the letter is repeated, unlike spreadsheet columns, where 28 would be AB. The letter
  // follows from (n - 1) mod 26 and its count from (n - 1) / 26 + 1, so 53 gives A three times.
  const std::tuple<int, bool, const char*> cases[] = {
      {1, true, "A"},    {26, true, "Z"},   {26, false, "z"}, {27, true, "AA"},
      {52, true, "ZZ"},  {53, true, "AAA"}, {28, false, "bb"}, {0, true, ""}, {-1, true, ""}};
  for (const auto& [value, upper, text] : cases)
    EXPECT_EQ(TZuHelper::IntToABCNumberingStr(value, upper), S(text)) << value;
}

// ---------------------------------------------------------------- hashes

TEST(TZuHelperHash, KnownVectors) {
  // The digest is written in upper-case hex digits. The function takes bytes, so a QString has to
  // be encoded first, and the choice of encoding decides the result.
  EXPECT_EQ(TZuHelper::MD_5_Hash(""), S("D41D8CD98F00B204E9800998ECF8427E"));
  EXPECT_EQ(TZuHelper::MD_5_Hash("abc"), S("900150983CD24FB0D6963F7D28E17F72"));
  EXPECT_EQ(TZuHelper::MD_5_Hash("The quick brown fox jumps over the lazy dog"),
            S("9E107D9D372BB6826BD81D3542A419D6"));
  EXPECT_EQ(TZuHelper::MD_5_Hash(S("Gr\xc3\xbc\xc3\x9f" "e").toUtf8()), S("49C5F675B49037B6044B803AC9D1A6D7"));

  EXPECT_EQ(TZuHelper::ElfHash(""), 0u);
  // Each step shifts the hash left by four bits and adds the next byte: 0x61, then 0x672, then
  // 0x6783, which is 26499.
  EXPECT_EQ(TZuHelper::ElfHash("abc"), 26499u);
  EXPECT_EQ(TZuHelper::ElfHash("jdfgsdhfsdfsd"), 242566212u);
  EXPECT_EQ(TZuHelper::ElfHash("The quick brown fox jumps over the lazy dog"), 69733463u);
  // For ASCII text each UTF-16 unit has the same value as its UTF-8 byte, so both functions must
  // agree here.
  EXPECT_EQ(TZuHelper::StrHash(S("The quick brown fox jumps over the lazy dog")), 69733463u);
  // Over UTF-16 code units, or over the UTF-8 bytes: different for non-ASCII.
  EXPECT_EQ(TZuHelper::StrHash(S("Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac")), 254441452u);
  EXPECT_EQ(TZuHelper::ElfHash(S("Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac").toUtf8()), 219743564u);
  // Each character shifts by four bits, so a long text reaches the top four of the 32. The hash
  // folds them back and clears them, which keeps the result below 2^28.
  EXPECT_LT(TZuHelper::StrHash(S("a much longer text to push bits into the top nibble")), 1u << 28);
}

TEST(TZuHelperHash, Base64RoundTrip) {
  EXPECT_EQ(TZuHelper::Base64Encode("Man"), S("TWFu"));
  // Two bytes fill only three of the four output characters, and "=" pads the last.
  EXPECT_EQ(TZuHelper::Base64Encode("Ma"), S("TWE="));
  EXPECT_EQ(TZuHelper::Base64Decode("TWE="), S("Ma"));
  const QByteArray utf8 = S("Gr\xc3\xbc\xc3\x9f" "e").toUtf8();
  // Encoding gives a QString and decoding takes bytes; toLatin1 loses nothing because Base64 text
  // is pure ASCII. The decoded bytes are read as UTF-8, which brings the two non-ASCII letters
  // back.
  EXPECT_EQ(TZuHelper::Base64Decode(TZuHelper::Base64Encode(utf8).toLatin1()), S("Gr\xc3\xbc\xc3\x9f" "e"));
}

TEST(TZuHelperText, VirtualKeys) {
  // The codes are Windows virtual-key codes, and Shift gives the symbols of the US layout whatever
  // keyboard is attached. A key without an entry gives the null character, as the letter key at
  // the end shows.
  EXPECT_EQ(TZuHelper::VirtualKeyToChar(0x35, false), QChar(u'5'));
  EXPECT_EQ(TZuHelper::VirtualKeyToChar(0x35, true), QChar(u'%'));
  EXPECT_EQ(TZuHelper::VirtualKeyToChar(0x30, true), QChar(u')'));
  EXPECT_EQ(TZuHelper::VirtualKeyToChar(0x67, true), QChar(u'7'));  // numeric pad ignores Shift
  EXPECT_EQ(TZuHelper::VirtualKeyToChar(0xBD, true), QChar(u'_'));
  EXPECT_EQ(TZuHelper::VirtualKeyToChar(0xDE, true), QChar(u'"'));
  EXPECT_EQ(TZuHelper::VirtualKeyToChar(0x41, false), QChar(0));  // a letter key
}

// ---------------------------------------------------------------- geometry and system

TEST(TZuHelperGeometry, ScaleAndZoom) {
  // The first size is the limit. The result is the smaller of the two side ratios, never above 1,
  // so a small picture is not enlarged. For 110 x 400 the ratios are about 0.91 and 0.25, and the
  // height decides.
  EXPECT_DOUBLE_EQ(TZuHelper::GetScaleByMaxSize(QSize(100, 100), QSize(50, 80)), 1.0);
  EXPECT_DOUBLE_EQ(TZuHelper::GetScaleByMaxSize(QSize(100, 100), QSize(200, 120)), 0.5);
  EXPECT_DOUBLE_EQ(TZuHelper::GetScaleByMaxSize(QSize(100, 100), QSize(110, 400)), 0.25);
  const QRect r(QPoint(10, 20), QPoint(29, 39));  // 20 x 20
  EXPECT_EQ(TZuHelper::ZoomRect(r, 1.0), r);
  // Position and size are both scaled: the corner goes from 10, 20 to 15, 30 and the side from 20
  // to 30. QRect's bottom right corner is inclusive, so it lies at 44, 59.
  EXPECT_EQ(TZuHelper::ZoomRect(r, 1.5), QRect(QPoint(15, 30), QPoint(44, 59)));
  // A side of 1.5 is cut to 1, leaving a single pixel.
  EXPECT_EQ(TZuHelper::ZoomRect(QRect(0, 0, 3, 3), 0.5), QRect(QPoint(0, 0), QPoint(0, 0)));
  // The fraction is cut toward zero; rounding down would give -3.
  EXPECT_EQ(TZuHelper::Trunc(-2.7), -2);
  EXPECT_EQ(TZuHelper::Min(4, -1, 9, 3), -1);
  EXPECT_EQ(TZuHelper::Max(4, -1, 9, 3), 9);
  EXPECT_TRUE(TZuHelper::IsPointEqual(TZuHelper::MakePoint(1, 2), QPoint(1, 2)));
  QRect init(1, 2, 3, 4);
  TZuHelper::InitRect(init);
  EXPECT_TRUE(init.isNull());
}

TEST(TZuHelperSystem, LanguageIds) {
  // The low ten bits of a language id hold the language, 1 for Arabic, and the bits above hold the
  // region. The loop covers regions 1 to 16, that is 1025 to 16385; the checks after it take the
  // neighbouring languages 0 and 2 and region 17.
  for (int k = 0; k < 16; ++k) EXPECT_TRUE(TZuHelper::IsArabicLangId(quint16(1025 + 1024 * k))) << k;
  EXPECT_FALSE(TZuHelper::IsArabicLangId(1024));
  EXPECT_FALSE(TZuHelper::IsArabicLangId(1026));
  EXPECT_FALSE(TZuHelper::IsArabicLangId(1025 + 1024 * 16));
  EXPECT_TRUE(TZuHelper::IsArabicLcid(0x00010000u | 3073u));  // a sort id above the language
  // Chinese ids are reduced to two: the neutral 4 and Singapore's 4100 become 2052, the simplified
  // one, and Hong Kong's 3076 becomes 1028, the traditional one. Other ids pass through unchanged.
  const std::pair<quint32, quint32> dk[] = {{4, 2052}, {2052, 2052}, {4100, 2052}, {1028, 1028},
                                            {3076, 1028}, {1033, 1033}};
  for (const auto& [lcid, id] : dk) EXPECT_EQ(TZuHelper::LcidToDKLangId(lcid), id) << lcid;
  EXPECT_EQ(TZuHelper::LocaleToLcid(QLocale(QLocale::Chinese, QLocale::China)), 2052u);
  EXPECT_EQ(TZuHelper::LocaleToLcid(QLocale(QLocale::Chinese, QLocale::Taiwan)), 1028u);
  EXPECT_EQ(TZuHelper::LocaleToLcid(QLocale(QLocale::Arabic, QLocale::Egypt)), 3073u);
  EXPECT_EQ(TZuHelper::LocaleToLcid(QLocale(QLocale::Arabic, QLocale::Qatar)), 16385u);
  EXPECT_EQ(TZuHelper::LocaleToLcid(QLocale(QLocale::English, QLocale::UnitedStates)), 1033u);
  // The system language differs between machines, so the two routes to the answer are compared
  // with each other and not with a fixed value.
  EXPECT_EQ(TZuHelper::IsOSArabicLang(), TZuHelper::IsArabicLcid(TZuHelper::SystemLcid()));
  EXPECT_TRUE(TZuHelper::IsUnicode());
  EXPECT_FALSE(TZuHelper::IsWinXP());
}
