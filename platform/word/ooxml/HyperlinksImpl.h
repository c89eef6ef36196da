// Links in the main story. Add replaces a range's content with a
// w:hyperlink holding one run in the Hyperlink character style; an address
// becomes an external relationship (file paths turned into URIs), a
// sub-address the link's bookmark anchor.
#pragma once

#include "WordApi.h"

namespace word::ooxml {

class DocumentImpl;

// The URI an address is stored as: "\" becomes "/", relative paths are
// percent-encoded as URI paths, absolute paths become file URIs, URIs
// with a scheme are kept (encoded where needed).
QString AddressToUri(const QString& address);

class HyperlinksImpl : public word::Hyperlinks {
public:
  explicit HyperlinksImpl(std::shared_ptr<DocumentImpl> doc) : FDoc(std::move(doc)) {}
  int Count() override;
  HyperlinkPtr Add(RangePtr Anchor, std::optional<QString> Address, std::optional<QString> SubAddress,
                   std::optional<QString> ScreenTip, std::optional<QString> TextToDisplay,
                   std::optional<QString> Target) override;

private:
  std::shared_ptr<DocumentImpl> FDoc;
};

class HyperlinkImpl : public word::Hyperlink {
public:
  HyperlinkImpl(std::shared_ptr<DocumentImpl> doc, QString address, QString subAddress)
      : FDoc(std::move(doc)), FAddress(std::move(address)), FSubAddress(std::move(subAddress)) {}
  QString Address() override;
  QString SubAddress() override;

private:
  std::shared_ptr<DocumentImpl> FDoc;
  QString FAddress, FSubAddress;
};

}  // namespace word::ooxml
