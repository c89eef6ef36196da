/*
 * Implements the document and add-in collections as thin fronts: the work and the lists stay in
 * ApplicationImpl, and the indexes are 1-based.
 */
#include "AppObjects.h"

namespace word::ooxml {

namespace {
// A copy of one add-in entry, so it holds neither the application nor a reference into its list.
class ComAddInImpl : public word::COMAddIn {
public:
  ComAddInImpl(QString description, bool connected) : FDescription(std::move(description)), FConnected(connected) {}
  QString Description() override { return FDescription; }
  bool Connect() override { return FConnected; }

private:
  QString FDescription;
  bool FConnected;
};
}  // namespace

int DocumentsImpl::Count() {
  FApp->CheckThread();
  return FApp->DocumentCount();
}

DocumentPtr DocumentsImpl::Item(int index) { return FApp->DocumentAt(index); }

DocumentPtr DocumentsImpl::Open(const OpenArgs& args) { return FApp->Open(args); }

// There are no repair dialogs, so both opens are the same.
DocumentPtr DocumentsImpl::OpenNoRepairDialog(const OpenArgs& args) { return FApp->Open(args); }

DocumentPtr DocumentsImpl::Add(const AddArgs& args) { return FApp->Add(args); }

COMAddInPtr ComAddInsImpl::Item(int index) {
  // Checked before the subtraction below: index 0 would otherwise wrap to a huge size_t.
  if (index < 1 || index > int(FApp->FAddIns.size())) throw WordError(WordError::BadIndex, msg::BadIndex());
  const auto& e = FApp->FAddIns[size_t(index - 1)];
  return std::make_shared<ComAddInImpl>(e.description, e.connected);
}

}  // namespace word::ooxml
