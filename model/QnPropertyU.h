// A plain property of a model object: a stored field with a getter of the
// property's name and a setter Set<Name>. Properties with rules of their own
// are written out by hand next to these.
#pragma once

#define QN_PROPERTY(Type, Name, Init)                          \
public:                                                        \
  Type const& Name() const { return F##Name; }                 \
  void Set##Name(Type const& aValue) { F##Name = aValue; }     \
                                                               \
private:                                                       \
  Type F##Name = Init;
