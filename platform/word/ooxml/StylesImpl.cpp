/*
 * Exposes the document's StyleTable through the Styles and Style interfaces. A style object holds
 * the document and a style id, and finds its element anew on each call.
 */
#include "StylesImpl.h"

#include "DocumentImpl.h"

namespace word::ooxml {

namespace {

class StyleImpl : public word::Style {
public:
  StyleImpl(std::shared_ptr<DocumentImpl> doc, QString id) : FDoc(std::move(doc)), FId(std::move(id)) {}

  QString NameLocal() override {
    return StyleTable::NameLocal(QString::fromUtf8(Node().child("w:name").attribute("w:val").value()));
  }

  // The numbers are Word's WdStyleType values. A missing or unknown type counts as paragraph, 1.
  int Type() override {
    const QString t = QString::fromUtf8(Node().attribute("w:type").value());
    if (t == QLatin1String("character")) return 2;
    if (t == QLatin1String("table")) return 3;
    if (t == QLatin1String("numbering")) return 4;
    return 1;
  }

private:
  // A stored node would dangle once its style is removed; the id lookup reports ObjectDeleted
  // instead.
  pugi::xml_node Node() {
    pugi::xml_node n = FDoc->Styles_().ById(FId);
    if (!n) throw WordError(WordError::ObjectDeleted, msg::ObjectDeleted());
    return n;
  }
  std::shared_ptr<DocumentImpl> FDoc;
  QString FId;
};

StylePtr Make(std::shared_ptr<DocumentImpl> doc, pugi::xml_node n) {
  if (!n) throw WordError(WordError::BadIndex, msg::BadIndex());
  return std::make_shared<StyleImpl>(std::move(doc), QString::fromUtf8(n.attribute("w:styleId").value()));
}

}  // namespace

int StylesImpl::Count() { return FDoc->Styles_().Count(); }
// Callers count from 1. Item(0) asks the table for -1, gets null and ends in BadIndex.
StylePtr StylesImpl::Item(int index) { return Make(FDoc, FDoc->Styles_().Item(index - 1)); }
StylePtr StylesImpl::Item(const QString& name) { return Make(FDoc, FDoc->Styles_().ByName(name)); }

}  // namespace word::ooxml
