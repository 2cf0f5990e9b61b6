// Script values as the linkage table serves them. A float made from a double
// is held in single precision, as an interface-10 host does, or as a double
// ('d') when the host acts as interface 12; an array owns copies of its
// elements; a clip value holds one reference to its clip.
#include <cmath>
#include <limits>

#include "embedded_host/interface_version.h"
#include "host_access.h"

namespace {

// The message is chosen by the first letter of `expected` alone, and any letter other than i, f, s
// or b, 'c' included, gives the clip message.
[[noreturn]] void WrongType(const char* expected) {
  static const char* const messages[] = {
      "script value is not a clip", "script value is not an int", "script value is not a float",
      "script value is not a string", "script value is not a bool"};
  const char* message = messages[0];
  switch (expected[0]) {
    case 'i':
      message = messages[1];
      break;
    case 'f':
      message = messages[2];
      break;
    case 's':
      message = messages[3];
      break;
    case 'b':
      message = messages[4];
      break;
  }
  throw AvisynthError(message);
}

}  // namespace

namespace embedded_host {

// Out-of-range doubles become infinities, as IEEE narrowing gives, instead of
// the undefined behaviour of a plain conversion.
float NarrowToFloat(double f) {
  // Any double above the float maximum becomes an infinity, so 1e39 gives +inf. A NaN fails both
  // comparisons and reaches the cast unchanged.
  constexpr double kLargest = std::numeric_limits<float>::max();
  if (f > kLargest) return std::numeric_limits<float>::infinity();
  if (f < -kLargest) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(f);
}

}  // namespace embedded_host

// Each other constructor calls this first, so type, array_size and the 64-bit payload start
// cleared before a field is set.
void AVSValue::ConstructVoidImpl() {
  type = 'v';
  array_size = 0;
  longlong = 0;
}

void AVSValue::ConstructClipImpl(IClip* c) {
  ConstructVoidImpl();
  type = 'c';
  clip = c;
  // The value holds one reference, which DestroyImpl gives back with Release.
  HostClipAccess::AddRef(clip);
}

void AVSValue::ConstructPClipImpl(const PClip& c) {
  ConstructClipImpl(static_cast<IClip*>((void*)c));
}

void AVSValue::ConstructBoolImpl(bool b) {
  ConstructVoidImpl();
  type = 'b';
  boolean = b;
}

void AVSValue::ConstructIntImpl(int i) {
  ConstructVoidImpl();
  type = 'i';
  integer = i;
}

void AVSValue::ConstructFloatImpl(float f) {
  ConstructVoidImpl();
  type = 'f';
  floating_pt = f;
}

void AVSValue::ConstructDoubleImpl(double f) {
  // Below interface 12 a double is narrowed and stored as 'f', so 0.1 is kept only to float
  // precision.
  if (embedded_host::InterfaceVersion() < 12) {
    ConstructFloatImpl(embedded_host::NarrowToFloat(f));
    return;
  }
  ConstructVoidImpl();
  type = 'd';
  double_pt = f;
}

void AVSValue::ConstructStringImpl(const char* s) {
  ConstructVoidImpl();
  type = 's';
  string = s;
}

void AVSValue::ConstructArrayImpl(const AVSValue* a, int size) {
  ConstructVoidImpl();
  type = 'a';
  // The bound comes from array_size being a short. A size of 0, a negative size or 40000 leaves an
  // array of size 0, and IndexImpl then finds every index out of range.
  if (size <= 0 || size > std::numeric_limits<short>::max()) return;
  AVSValue* elements = new AVSValue[size];
  // Elements are copied by assignment, so each one that is a clip gains a reference and each one
  // that is an array is copied deeply.
  for (int i = 0; i < size; ++i)
    elements[i] = a[i];
  array = elements;
  array_size = static_cast<short>(size);
}

void AVSValue::ConstructCopyImpl(const AVSValue& v) {
  // Arrays are copied element by element instead of sharing the pointer, so each value's
  // DestroyImpl deletes only its own elements.
  if (v.type == 'a') {
    ConstructArrayImpl(v.array, v.array_size);
    return;
  }
  type = v.type;
  array_size = v.array_size;
  longlong = v.longlong;
  if (type == 'c') HostClipAccess::AddRef(clip);
}

void AVSValue::DestroyImpl() {
  if (type == 'c') HostClipAccess::Release(clip);
  if (type == 'a') delete[] array;
  ConstructVoidImpl();
}

AVSValue& AVSValue::AssignImpl(const AVSValue& v) {
  if (this == &v) return *this;
  // The copy is made before DestroyImpl because `v` may be an element of this value's own array,
  // which destroying first would free before it was read.
  AVSValue copy(v);
  DestroyImpl();
  type = copy.type;
  array_size = copy.array_size;
  longlong = copy.longlong;
  copy.ConstructVoidImpl();  // ownership moved to *this
  return *this;
}

const AVSValue& AVSValue::IndexImpl(int index) const {
  // A value that is not an array answers every index with itself, matching ArraySizeImpl, which
  // reports it as one element.
  if (type != 'a') return *this;
  // An index outside the array returns this shared void value, so index 3 of a two-element array
  // reads as undefined.
  static const AVSValue undefined;
  return index >= 0 && index < array_size ? array[index] : undefined;
}

int AVSValue::ArraySizeImpl() const {
  return type == 'a' ? array_size : 1;
}
bool AVSValue::DefinedImpl() const {
  return type != 'v';
}
bool AVSValue::IsClipImpl() const {
  return type == 'c';
}
bool AVSValue::IsBoolImpl() const {
  return type == 'b';
}
bool AVSValue::IsIntImpl() const {
  return type == 'i';
}
bool AVSValue::IsFloatImpl() const {
  // Ints and doubles also count as floats, because AsFloatImpl converts both.
  return type == 'f' || type == 'i' || type == 'd';
}
bool AVSValue::IsStringImpl() const {
  return type == 's';
}
bool AVSValue::IsArrayImpl() const {
  return type == 'a';
}

// A void value gives a null PClip rather than throwing, just as the other As methods return their
// default on void.
PClip AVSValue::AsClipImpl() const {
  if (type == 'c') return PClip(clip);
  if (type != 'v') WrongType("c");
  return PClip();
}

int AVSValue::AsIntImpl(int def) const {
  if (type == 'v') return def;
  if (type != 'i') WrongType("i");
  return integer;
}

// The result is a double, so a 'd' value keeps its full precision.
double AVSValue::AsFloatImpl(float def) const {
  if (type == 'v') return def;
  if (type == 'i') return integer;
  if (type == 'd') return double_pt;
  if (type != 'f') WrongType("f");
  return floating_pt;
}

const char* AVSValue::AsStringImpl(const char* def) const {
  if (type == 'v') return def;
  if (type != 's') WrongType("s");
  return string;
}

bool AVSValue::AsBoolImpl(bool def) const {
  if (type == 'v') return def;
  if (type != 'b') WrongType("b");
  return boolean;
}
