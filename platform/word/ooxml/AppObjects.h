// The Application's small collection and option objects. Each is a new
// handle per call that refers to its Application.
#pragma once

#include "ApplicationImpl.h"

namespace word::ooxml {

// Forwards to the application's public methods and keeps no list of its own, so two handles show
// the same documents. The shared_ptr keeps the application alive as long as a handle exists.
class DocumentsImpl : public word::Documents {
public:
  explicit DocumentsImpl(std::shared_ptr<ApplicationImpl> app) : FApp(std::move(app)) {}
  int Count() override;
  DocumentPtr Item(int index) override;
  DocumentPtr Open(const OpenArgs& args) override;
  DocumentPtr OpenNoRepairDialog(const OpenArgs& args) override;
  DocumentPtr Add(const AddArgs& args) override;

private:
  std::shared_ptr<ApplicationImpl> FApp;
};

// The flag lives in the application, reached as a friend, so a change through one handle is seen
// through the others.
class OptionsImpl : public word::Options {
public:
  explicit OptionsImpl(std::shared_ptr<ApplicationImpl> app) : FApp(std::move(app)) {}
  bool WarnBeforeSavingPrintingSendingMarkup() override { return FApp->FWarnMarkup; }
  void SetWarnBeforeSavingPrintingSendingMarkup(bool on) override { FApp->FWarnMarkup = on; }

private:
  std::shared_ptr<ApplicationImpl> FApp;
};

// Stores a plain flag: setting Saved writes no file.
class TemplateImpl : public word::Template {
public:
  explicit TemplateImpl(std::shared_ptr<ApplicationImpl> app) : FApp(std::move(app)) {}
  bool Saved() override { return FApp->FNormalSaved; }
  void SetSaved(bool on) override { FApp->FNormalSaved = on; }

private:
  std::shared_ptr<ApplicationImpl> FApp;
};

class ComAddInsImpl : public word::COMAddIns {
public:
  explicit ComAddInsImpl(std::shared_ptr<ApplicationImpl> app) : FApp(std::move(app)) {}
  // Read afresh on each call, so add-ins registered after the handle was made are counted.
  int Count() override { return int(FApp->FAddIns.size()); }
  COMAddInPtr Item(int index) override;

private:
  std::shared_ptr<ApplicationImpl> FApp;
};

}  // namespace word::ooxml
