/*
 * Checks how com::Guid is parsed and printed, the fixed interface ids, and the text and success
 * test for result codes. Each valid row of the parse table spells the same id, with or without
 * braces and in varying case, so one expected string serves them all and also pins the printed
 * form to braces and capitals.
 */
#include "ComTypes.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
  const char* text;
  bool valid;
};
// The quotes make a leading space visible in a failing row.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class GuidParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(GuidParse, AcceptsOnlyTheRegistryForm) {
  const ParseCase c = GetParam();
  const std::optional<com::Guid> g = com::Guid::Parse(QString::fromLatin1(c.text));
  // This must be an assertion: it ends the test before the dereference below if a valid row failed
  // to parse.
  ASSERT_EQ(g.has_value(), c.valid) << c.text;
  if (c.valid) {
    EXPECT_EQ(g->ToString(), "{915FE8A6-B8F6-49BD-AA75-B46654A167AE}");
  }
}

// Braces come as a pair or not at all, and the hyphens are fixed in place. The last row has the
// right total length, but its fourth group has three digits and its fifth thirteen.
INSTANTIATE_TEST_SUITE_P(
    Table, GuidParse,
    ::testing::Values(ParseCase{"{915FE8A6-B8F6-49BD-AA75-B46654A167AE}", true},
                      ParseCase{"915FE8A6-B8F6-49BD-AA75-B46654A167AE", true},
                      ParseCase{"{915fe8a6-b8f6-49bd-aa75-b46654a167ae}", true},
                      ParseCase{"915Fe8A6-b8F6-49bD-Aa75-B46654a167aE", true},
                      ParseCase{"", false},
                      ParseCase{"{}", false},
                      ParseCase{"{915FE8A6-B8F6-49BD-AA75-B46654A167AE", false},
                      ParseCase{"915FE8A6-B8F6-49BD-AA75-B46654A167AE}", false},
                      ParseCase{"{{915FE8A6-B8F6-49BD-AA75-B46654A167AE}}", false},
                      ParseCase{"915FE8A6B8F649BDAA75B46654A167AE", false},
                      ParseCase{"915FE8A6-B8F6-49BD-AA75-B46654A167A", false},
                      ParseCase{"915FE8A6-B8F6-49BD-AA75-B46654A167AEF", false},
                      ParseCase{"915FE8A6-B8F6-49BD-AA75_B46654A167AE", false},
                      ParseCase{"915FE8G6-B8F6-49BD-AA75-B46654A167AE", false},
                      ParseCase{" 915FE8A6-B8F6-49BD-AA75-B46654A167AE", false},
                      ParseCase{"915FE8A6-B8F6-49BD-AA7-5B46654A167AE", false}));

TEST(Guid, FieldsAndTheFixedInterfaceIds) {
  const com::Guid g = *com::Guid::Parse(u"{A095BC8D-7575-4179-8A59-F4FBEB6CF10F}");
  EXPECT_EQ(g, com::IID_IAddinConnection);
  // d1 holds the first eight digits as one number, and d4[7] the last two, 0F.
  EXPECT_EQ(g.d1, 0xA095BC8Du);
  EXPECT_EQ(g.d4[7], 0x0F);
  EXPECT_EQ(com::IID_IUnknown.ToString(), "{00000000-0000-0000-C000-000000000046}");
  EXPECT_EQ(com::IID_IClassFactory.ToString(), "{00000001-0000-0000-C000-000000000046}");
  EXPECT_FALSE(com::IID_IUnknown == com::IID_IClassFactory);
}

TEST(HResult, PrintedAsEightHexDigits) {
  EXPECT_EQ(com::HResultText(com::SELFREG_E_CLASS), "0x80040201");
  EXPECT_EQ(com::HResultText(com::S_FALSE), "0x00000001");
  // S_FALSE is 1, without the top bit that marks failure, so it counts as success although it is
  // not S_OK.
  EXPECT_TRUE(com::Succeeded(com::S_FALSE));
  EXPECT_FALSE(com::Succeeded(com::E_FAIL));
}

}  // namespace
