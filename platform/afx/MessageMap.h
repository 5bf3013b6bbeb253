// Message maps: static tables of entries that bind window messages and command identifiers to
// member functions, chained from a class's table to its base class's table.
//
// Each entry carries a small thunk: a captureless lambda written by the entry macro inside the
// class's own map function, so it may name protected handlers. The thunk down-casts the target
// with static_cast (the entry is only ever reached through the object's own map chain, so the
// object is of that class) and calls the handler through a member pointer whose exact signature
// the macro states, so a handler with the wrong signature does not compile.
//
//   class CMyWnd : public CWnd {
//    protected:
//     afx_msg LRESULT OnUser(WPARAM, LPARAM);
//     afx_msg void OnFileOpen();
//     DECLARE_MESSAGE_MAP()
//   };
//   BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//     ON_MESSAGE(WM_USER, &CMyWnd::OnUser)
//     ON_COMMAND(ID_FILE_OPEN, &CMyWnd::OnFileOpen)
//   END_MESSAGE_MAP()
//
// The window-message entries (ON_WM_PAINT …) are in platform/afx/WndMessageMap.h.
#pragma once

#include <type_traits>

#include "platform/win/types.h"

class CCmdTarget;
class CCmdUI;

// Marks message handlers in class declarations; expands to nothing.
#define afx_msg

// Notification codes for OnCmdMsg.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (-1)

// What a thunk gets: the window message with its parameters, or the command and its extra data.
struct AFX_MSGARGS {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  UINT nID;       // commands: the identifier
  void* pExtra;   // command-UI updates: the CCmdUI
};

typedef LRESULT (*AFX_MSGTHUNK)(CCmdTarget* target, const AFX_MSGARGS& args);

enum class AfxEntryKind : unsigned char {
  End,         // terminates a table
  Message,     // a window message, nMessage
  Registered,  // a registered window message, *pRegistered (read at dispatch time)
  Command,     // command identifiers nID..nLastID with notification code nCode
};

struct AFX_MSGMAP_ENTRY {
  AfxEntryKind kind;
  UINT nMessage;
  const UINT* pRegistered;
  int nCode;
  UINT nID;
  UINT nLastID;
  AFX_MSGTHUNK pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();  // null for the root of the chain
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Filled by OnCmdMsg when it is only asked whether a handler exists (pHandlerInfo non-null).
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  const AFX_MSGMAP_ENTRY* pEntry;
};

// Entry search along a map chain; null when no entry matches.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message);
const AFX_MSGMAP_ENTRY* AfxFindCommandEntry(const AFX_MSGMAP* map, UINT nID, int nCode);

#define DECLARE_MESSAGE_MAP()                          \
 protected:                                            \
  static const ::AFX_MSGMAP* GetThisMessageMap();      \
  const ::AFX_MSGMAP* GetMessageMap() const override;  \
                                                       \
 protected:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                         \
  const ::AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const ::AFX_MSGMAP* theClass::GetThisMessageMap() {                                  \
    typedef theClass ThisClass;                                                        \
    typedef baseClass TheBaseClass;                                                    \
    static const ::AFX_MSGMAP_ENTRY afxEntries[] = {

#define END_MESSAGE_MAP()                                                              \
      {::AfxEntryKind::End, 0, nullptr, 0, 0, 0, nullptr}};                            \
    static_assert(std::is_base_of<TheBaseClass, ThisClass>::value,                     \
                  "BEGIN_MESSAGE_MAP: the second argument must be a base of the first"); \
    static const ::AFX_MSGMAP afxMap = {&TheBaseClass::GetThisMessageMap, afxEntries};   \
    return &afxMap;                                                                    \
  }

// Building blocks of the entry macros. The body is the thunk's body; it sees `afxTarget`
// (ThisClass*) and `afxArgs` (const AFX_MSGARGS&).
#define AFX_THUNK_(...)                                                              \
  [](::CCmdTarget* afxTarget_, const ::AFX_MSGARGS& afxArgs) -> LRESULT {            \
    ThisClass* afxTarget = static_cast<ThisClass*>(afxTarget_);                      \
    (void)afxArgs;                                                                   \
    __VA_ARGS__                                                                      \
  }
#define AFX_MESSAGE_ENTRY_(msg, ...) \
  {::AfxEntryKind::Message, static_cast<UINT>(msg), nullptr, 0, 0, 0, AFX_THUNK_(__VA_ARGS__)},
#define AFX_COMMAND_ENTRY_(code, first, last, ...)                                      \
  {::AfxEntryKind::Command, 0, nullptr, (code), static_cast<UINT>(first),               \
   static_cast<UINT>(last), AFX_THUNK_(__VA_ARGS__)},

// LRESULT fn(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn)                                       \
  AFX_MESSAGE_ENTRY_(message,                                                \
    LRESULT (ThisClass::*afxPmf)(WPARAM, LPARAM) = memberFxn;                \
    return (afxTarget->*afxPmf)(afxArgs.wParam, afxArgs.lParam);)

// LRESULT fn(WPARAM, LPARAM) for the message number held in a UINT variable (from
// RegisterWindowMessageA); the variable is read when a message is dispatched, and 0 matches
// nothing.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                   \
  {::AfxEntryKind::Registered, 0, &(nMessageVariable), 0, 0, 0,              \
   AFX_THUNK_(LRESULT (ThisClass::*afxPmf)(WPARAM, LPARAM) = memberFxn;      \
              return (afxTarget->*afxPmf)(afxArgs.wParam, afxArgs.lParam);)},

// void fn()
#define ON_COMMAND(id, memberFxn)                                            \
  AFX_COMMAND_ENTRY_(CN_COMMAND, id, id,                                     \
    void (ThisClass::*afxPmf)() = memberFxn;                                 \
    (afxTarget->*afxPmf)();                                                  \
    return 0;)

// void fn(UINT nID)
#define ON_COMMAND_RANGE(idFirst, idLast, memberFxn)                         \
  AFX_COMMAND_ENTRY_(CN_COMMAND, idFirst, idLast,                            \
    void (ThisClass::*afxPmf)(UINT) = memberFxn;                             \
    (afxTarget->*afxPmf)(afxArgs.nID);                                       \
    return 0;)

// void fn(CCmdUI*)
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                  \
  AFX_COMMAND_ENTRY_(CN_UPDATE_COMMAND_UI, id, id,                           \
    void (ThisClass::*afxPmf)(::CCmdUI*) = memberFxn;                        \
    (afxTarget->*afxPmf)(static_cast<::CCmdUI*>(afxArgs.pExtra));            \
    return 0;)

// void fn(CCmdUI*) for every identifier of the range
#define ON_UPDATE_COMMAND_UI_RANGE(idFirst, idLast, memberFxn)               \
  AFX_COMMAND_ENTRY_(CN_UPDATE_COMMAND_UI, idFirst, idLast,                  \
    void (ThisClass::*afxPmf)(::CCmdUI*) = memberFxn;                        \
    (afxTarget->*afxPmf)(static_cast<::CCmdUI*>(afxArgs.pExtra));            \
    return 0;)
