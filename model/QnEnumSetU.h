// A small set of enumeration values, bit n standing for the value of ordinal
// n. Sets of document types and document properties travel between the
// model, the project file and the views; their bit layout is what gets
// stored, so it is fixed here rather than left to a container.
#pragma once

#include <QtGlobal>

#include <initializer_list>
#include <type_traits>

template <typename E, typename Bits = quint32>
class TQnEnumSet {
  static_assert(std::is_enum_v<E>, "TQnEnumSet holds enumeration values");
  static_assert(std::is_unsigned_v<Bits>, "the bit store must be unsigned");

public:
  constexpr TQnEnumSet() = default;
  constexpr TQnEnumSet(std::initializer_list<E> values) {
    for (E v : values) FBits |= Bit(v);
  }

  static constexpr TQnEnumSet FromBits(Bits bits) {
    TQnEnumSet s;
    s.FBits = bits;
    return s;
  }
  constexpr Bits ToBits() const { return FBits; }

  constexpr bool Contains(E v) const { return (FBits & Bit(v)) != 0; }
  constexpr bool IsEmpty() const { return FBits == 0; }
  constexpr TQnEnumSet& Include(E v) {
    FBits |= Bit(v);
    return *this;
  }
  constexpr TQnEnumSet& Exclude(E v) {
    FBits &= Bits(~Bit(v));
    return *this;
  }

  friend constexpr TQnEnumSet operator|(TQnEnumSet a, TQnEnumSet b) { return FromBits(Bits(a.FBits | b.FBits)); }
  friend constexpr TQnEnumSet operator&(TQnEnumSet a, TQnEnumSet b) { return FromBits(Bits(a.FBits & b.FBits)); }
  friend constexpr TQnEnumSet operator-(TQnEnumSet a, TQnEnumSet b) { return FromBits(Bits(a.FBits & ~b.FBits)); }
  friend constexpr bool operator==(TQnEnumSet a, TQnEnumSet b) { return a.FBits == b.FBits; }

private:
  static constexpr Bits Bit(E v) { return Bits(Bits(1) << static_cast<unsigned>(v)); }
  Bits FBits = 0;
};
