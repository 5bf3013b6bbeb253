// The root of the class library's object hierarchy: a virtual destructor, so an object can be
// deleted through a base pointer, and no copying (classes that want value semantics, like CArray,
// define their own copy operations).
#pragma once

class CObject {
 public:
  virtual ~CObject() = default;

  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;

 protected:
  CObject() = default;
};
