// ZARCmdUI: the command-update object. Before a command is offered to the user (a menu opens, an
// accelerator is pressed, a bar is refreshed) it is passed to a message map with an update
// request (code 20); the handler enables, checks or renames the command through it. The base
// class records nothing: derived classes (the menu's, the accelerator's, the control bar's) give
// Enable, SetText and SetCheck their effect.
#pragma once

class ZARMessageMapHelper;
class ZARWnd;

class ZARCmdUI {
 public:
  // The command identifier and the window the update is made for.
  ZARCmdUI(int commandId, ZARWnd* window) : m_nID(commandId), m_pWnd(window) {}
  ZARCmdUI(const ZARCmdUI&) = default;
  ZARCmdUI& operator=(const ZARCmdUI&) = default;

  // 1. Asks the map (code 20, this object, true); handled: true. 2. Without the flag: true.
  // 3. A command handler found by FindCommandHandler: true. 4. Otherwise Enable(false), false.
  // A null map handles nothing.
  virtual bool DoUpdate(ZARMessageMapHelper* map, bool disableIfNoHandler);
  // Probes the map (flag false, null data) with the codes 1 to 8 in order; true at the first
  // that has a handler. A probe never runs the command (see ZARMessageMapHelper.h).
  virtual bool FindCommandHandler(ZARMessageMapHelper* map);
  virtual void Enable(bool enable);                  // nothing
  virtual void SetText(const unsigned short* text);  // nothing
  virtual void SetCheck(int check);                  // nothing

  virtual ~ZARCmdUI() = default;

  int GetID() const { return m_nID; }
  ZARWnd* GetWnd() const { return m_pWnd; }

 protected:
  int m_nID;
  ZARWnd* m_pWnd;
};
