// GoogleMock doubles of Word's application and its documents list, and a
// fixed converter list, for the helpers whose behaviour is about the calls
// they make (retries, which open call, which failures are swallowed).
#pragma once

#include "WordApi.h"

#include <gmock/gmock.h>

namespace wordtest {

// The two ways of opening are separate mocks, so a test can demand one and forbid the other, or
// let the first fail and watch for the second.
class MockDocuments : public word::Documents {
public:
  MOCK_METHOD(int, Count, (), (override));
  MOCK_METHOD(word::DocumentPtr, Item, (int), (override));
  MOCK_METHOD(word::DocumentPtr, Open, (const word::OpenArgs&), (override));
  MOCK_METHOD(word::DocumentPtr, OpenNoRepairDialog, (const word::OpenArgs&), (override));
  MOCK_METHOD(word::DocumentPtr, Add, (const word::AddArgs&), (override));
};

// Without an action set, a mocked call returns its type's default value: null for the pointers,
// false or 0 for the rest. A test must therefore supply Documents and the like before a helper
// follows the pointer.
class MockApplication : public word::Application {
public:
  MOCK_METHOD(QString, Version, (), (override));
  MOCK_METHOD(word::DocumentsPtr, Documents, (), (override));
  MOCK_METHOD(word::DocumentPtr, ActiveDocument, (), (override));
  MOCK_METHOD(word::WindowPtr, ActiveWindow, (), (override));
  MOCK_METHOD(word::SelectionPtr, Selection, (), (override));
  MOCK_METHOD(bool, ScreenUpdating, (), (override));
  MOCK_METHOD(void, SetScreenUpdating, (bool), (override));
  MOCK_METHOD(int, DisplayAlerts, (), (override));
  MOCK_METHOD(void, SetDisplayAlerts, (int), (override));
  MOCK_METHOD(word::OptionsPtr, Options, (), (override));
  MOCK_METHOD(bool, Visible, (), (override));
  MOCK_METHOD(void, SetVisible, (bool), (override));
  MOCK_METHOD(word::TemplatePtr, NormalTemplate, (), (override));
  MOCK_METHOD(word::FileConvertersPtr, FileConverters, (), (override));
  MOCK_METHOD(word::COMAddInsPtr, COMAddIns, (), (override));
  MOCK_METHOD(void, OrganizerCopy, (const QString&, const QString&, const QString&, int), (override));
  MOCK_METHOD(bool, Quit, (std::optional<int>), (override));
  // Returns a reference, for which GoogleMock has no default value, so a call without an action
  // set by the test fails at run time.
  MOCK_METHOD(word::AppEvents&, Events, (), (override));
  MOCK_METHOD(word::ApplicationConfig, Config, (), (override));
  MOCK_METHOD(void, SetWindowHost, (word::WindowHostPtr), (override));
  MOCK_METHOD(word::WindowHostPtr, Host, (), (override));
  MOCK_METHOD(void, RegisterComAddIn, (const QString&, bool), (override));
};

// One converter: its blank-separated extensions, what it can do, its format.
struct ConverterSpec {
  // Also serves as the format name and the class name of the converter, so a test can recognise it
  // by this text.
  QString extensions;
  bool canOpen = true;
  bool canSave = true;
  int saveFormat = 0;
};

// Answers from its fixed specification and does not change after construction.
class FixedConverter : public word::FileConverter {
public:
  explicit FixedConverter(ConverterSpec s) : FSpec(std::move(s)) {}
  QString FormatName() override { return FSpec.extensions; }
  QString Extensions() override { return FSpec.extensions; }
  bool CanOpen() override { return FSpec.canOpen; }
  bool CanSave() override { return FSpec.canSave; }
  int SaveFormat() override { return FSpec.saveFormat; }
  QString ClassName() override { return FSpec.extensions; }

private:
  ConverterSpec FSpec;
};

class FixedConverters : public word::FileConverters {
public:
  explicit FixedConverters(std::vector<ConverterSpec> aConverters) {
    // The list was taken by value, so its entries can be moved from without touching the caller's.
    // Their order is kept, which matters to helpers that take the first match.
    for (auto& s : aConverters) FList.push_back(std::make_shared<FixedConverter>(std::move(s)));
  }
  int Count() override { return int(FList.size()); }
  // Counts from 1 as Word's collections do: with two converters, 1 and 2 are valid, while 0 and 3
  // throw Word's bad-index error.
  word::FileConverterPtr Item(int index) override {
    if (index < 1 || index > Count()) throw word::WordError(word::WordError::BadIndex, word::msg::BadIndex());
    // The range check comes first, so the subtraction cannot give a negative number that would
    // turn into a huge size_t.
    return FList[size_t(index - 1)];
  }

private:
  std::vector<word::FileConverterPtr> FList;
};

// A mock application answering Version with the given text.
inline std::shared_ptr<testing::NiceMock<MockApplication>> MockApp(const QString& version) {
  // NiceMock keeps calls without an expectation from printing warnings, so a test's output stays
  // limited to the calls it cares about.
  auto app = std::make_shared<testing::NiceMock<MockApplication>>();
  // A default, not an expectation: Version may be called any number of times or not at all, and a
  // test can still override it.
  ON_CALL(*app, Version()).WillByDefault(testing::Return(version));
  return app;
}

}  // namespace wordtest
