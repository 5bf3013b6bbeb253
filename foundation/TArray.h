// TArray: the library's dynamic array, the platform's CArray with the element type as its
// argument type, for every list of the library (TArray<ZARControl*>, TArray<ZARString> …).
// Counting, indexing, adding, inserting and removing at an index, the growth step (SetSize(0, 1)
// where a list grows one element at a time) and whole-array copies are CArray's; a bad index
// throws CInvalidArgException* as CArray does.
#pragma once

#include "platform/afx/CArray.h"

template <class TYPE>
class TArray : public CArray<TYPE, TYPE> {
 public:
  TArray() = default;
  TArray(const TArray&) = default;
  TArray(TArray&&) noexcept = default;
  TArray& operator=(const TArray&) = default;
  TArray& operator=(TArray&&) noexcept = default;
  ~TArray() override = default;
};
