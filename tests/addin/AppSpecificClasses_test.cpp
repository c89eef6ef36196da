/*
 * Checks that requiring the split importer's factory raises an error until one is handed over, and
 * that the handed-over one is then given.
 */
#include "AppSpecificClassesU.h"

#include "SysUtilsU.h"

#include <gtest/gtest.h>

TEST(AppSpecificClassesTest, BaseAndAddinProviderHaveNoSplitImporter) {
  TBaseAppSpecificClassesProvider base;
  EXPECT_FALSE(base.GetSplitMsWordImporterClass());
  EXPECT_FALSE(AppSpecificClassesProvider().GetSplitMsWordImporterClass());
  try {
    RequireSplitMsWordImporterClass();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "GetSplitMsWordImporterClass is NOT implemented!");
  }
}

TEST(AppSpecificClassesTest, AHandedOverSplitImporterIsGiven) {
  int made = 0;
  AppSpecificClassesProvider().SetSplitMsWordImporterClass([&made] {
    ++made;
    return std::shared_ptr<ISplitMsWordImporter>();
  });
  // The second pair of parentheses runs the returned factory, which takes made from 0 to 1.
  RequireSplitMsWordImporterClass()();
  EXPECT_EQ(made, 1);
  // The factory refers to the local counter, so it must not stay in the provider after the test.
  AppSpecificClassesProvider().SetSplitMsWordImporterClass({});
}
