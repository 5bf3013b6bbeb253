// Exceptions of the class library. They are thrown and caught by pointer, as the platform does:
//
//   try { array.GetAt(99); }
//   catch (CException* e) { e->Delete(); }
//
// A catch site that does not rethrow must call Delete(), never `delete`: the out-of-memory and
// invalid-argument exceptions are shared static objects (nothing is allocated on the way out of an
// exhausted heap), for which Delete() does nothing, while an exception allocated for one throw
// deletes itself.
#pragma once

#include "platform/afx/CObject.h"
#include "platform/win/types.h"

class CException : public CObject {
 public:
  // bAutoDelete: TRUE when the object was allocated with new for this throw.
  explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
  ~CException() override = default;

  // Ends the exception's life at the catch site.
  void Delete();

  // Copies the message, cut to maxLength - 1 characters and terminated, and returns TRUE; FALSE
  // (and an empty buffer when there is room for one) when there is no message or no buffer.
  // helpContext, when given, receives 0: there is no help here.
  virtual BOOL GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const;

 protected:
  BOOL m_bAutoDelete;
};

// An exception with a fixed message.
class CSimpleException : public CException {
 public:
  explicit CSimpleException(LPCSTR message, BOOL bAutoDelete = TRUE)
      : CException(bAutoDelete), m_pszMessage(message) {}
  BOOL GetErrorMessage(LPSTR buffer, UINT maxLength, UINT* helpContext = nullptr) const override;

 private:
  LPCSTR m_pszMessage;  // static text
};

class CMemoryException : public CSimpleException {
 public:
  explicit CMemoryException(BOOL bAutoDelete = TRUE)
      : CSimpleException("Out of memory.", bAutoDelete) {}
};

class CInvalidArgException : public CSimpleException {
 public:
  explicit CInvalidArgException(BOOL bAutoDelete = TRUE)
      : CSimpleException("Encountered an improper argument.", bAutoDelete) {}
};

// Throw the shared static exception of each kind (a CMemoryException* or CInvalidArgException*).
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowInvalidArgException();
