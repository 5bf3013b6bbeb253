// The root of every class that receives commands: owns a message map and routes command and
// command-update requests through it.
#pragma once

#include "platform/afx/CObject.h"
#include "platform/afx/MessageMap.h"
#include "platform/win/types.h"

class CCmdTarget : public CObject {
 public:
  CCmdTarget() = default;
  ~CCmdTarget() override = default;

  // Routes a command (nCode CN_COMMAND, or a control's notification code) or a command-update
  // request (CN_UPDATE_COMMAND_UI, pExtra the CCmdUI) to the first matching entry of the map
  // chain and returns TRUE when one was found. With pHandlerInfo pointing at an
  // AFX_CMDHANDLERINFO, nothing is called: the handler is only looked up and reported there.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

 protected:
  // The root of every map chain: an empty table with no base.
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};
