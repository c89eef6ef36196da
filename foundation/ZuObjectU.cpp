/*
 * Looks up fields and methods by name along a chain of per-class tables, and supplies the chain's
 * two lowest tables. FindField and FindMethod climb from a class's own table through FParent;
 * AllFields descends to the root first and collects on the way back. Results point into the
 * tables, so they last only as long as those do.
 */
#include "ZuObjectU.h"

TZuFieldTable::TZuFieldTable(QString className, const TZuFieldTable* parent, std::vector<TZuField> fields,
                             std::vector<TZuMethod> methods)
    : FClassName(std::move(className)), FParent(parent), FFields(std::move(fields)), FMethods(std::move(methods)) {}

const TZuField* TZuFieldTable::FindField(const QString& name) const {
  for (const TZuFieldTable* t = this; t; t = t->FParent)
    for (const TZuField& f : t->FFields)
      if (f.Name.compare(name, Qt::CaseInsensitive) == 0) return &f;
  return nullptr;
}

const TZuMethod* TZuFieldTable::FindMethod(const QString& name) const {
  for (const TZuFieldTable* t = this; t; t = t->FParent)
    for (const TZuMethod& m : t->FMethods)
      if (m.Name.compare(name, Qt::CaseInsensitive) == 0) return &m;
  return nullptr;
}

// With parent fields Name, Size and an own field size, the result is Name, size: the inherited
// entry is dropped and its replacement goes to the end.
std::vector<const TZuField*> TZuFieldTable::AllFields() const {
  std::vector<const TZuField*> result = FParent ? FParent->AllFields() : std::vector<const TZuField*>{};
  for (const TZuField& f : FFields) {
    // A class may redeclare an inherited field; the newer declaration wins.
    std::erase_if(result, [&](const TZuField* p) { return p->Name.compare(f.Name, Qt::CaseInsensitive) == 0; });
    result.push_back(&f);
  }
  return result;
}

const TZuFieldTable& TZuObject::StaticFieldTable() {
  static const TZuFieldTable table(QStringLiteral("TObject"), nullptr);
  return table;
}

const TZuFieldTable& TZuPersistent::StaticFieldTable() {
  static const TZuFieldTable table(QStringLiteral("TPersistent"), &TZuObject::StaticFieldTable());
  return table;
}

void TZuPersistent::Assign(const TZuObject& aSource) {
  throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(aSource.ClassName(), ClassName()));
}
