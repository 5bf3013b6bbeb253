// ZARMessageMapHelper: the mix-in through which the application object, every window and every
// dialog receive the library's commands and notifications. They are calls of ProcessZARMessage
// with a message code, an identifier, data and a flag:
//
//   code 1, 3 to 8   a control's notification to its dialog (data as the control defines)
//   code 2           a command: menu, accelerator, pop-up menu or platform command (data null)
//   code 9           hover: the pointer entered (data non-null) or left (data null) the control
//   code 20          update request for a command's state (data: the ZARCmdUI to fill in)
//
// The flag is true for every real message. It is false only for the probe of a command-update
// object (ZARCmdUI::FindCommandHandler), which asks whether a handler exists: a probe is answered
// by OnZARCommandProbe and never reaches OnZARCommand or OnZARHover, so asking about a command
// never runs it. A class that handles commands in OnZARCommand answers the probe for them in
// OnZARCommandProbe; a class that overrides ProcessZARMessage passes the flag on unchanged and
// acts only when it is true.
#pragma once

class ZARMessageMapHelper {
 public:
  // The message codes that have a meaning of their own.
  enum EMessageCode {
    kAction = 1,  // the usual action notification of a control
    kCommand = 2,
    kAutoRepeat = 8,  // the last of the notification codes a probe asks about
    kHover = 9,
    kUpdateCommand = 20,
  };

  ZARMessageMapHelper() = default;
  ZARMessageMapHelper(const ZARMessageMapHelper&) = default;
  ZARMessageMapHelper& operator=(const ZARMessageMapHelper&) = default;

  // With the flag true: code 9 calls OnZARHover with the id and whether data is non-null; every
  // other code calls OnZARCommand. With the flag false (a probe): OnZARCommandProbe with the code
  // and id. Returns the handler's result; any exception a handler raises ends here and the
  // message counts as handled (true).
  virtual bool ProcessZARMessage(int code, int id, void* data, bool flag);
  // Not handled (false); classes override it with their command handling.
  virtual bool OnZARCommand(int code, int id, void* data);
  virtual bool OnZARHover(int id, bool entered);  // false

  virtual ~ZARMessageMapHelper() = default;

  // True when this map would handle (code, id) as a real message. It must not act. The default
  // knows of no handler (false).
  virtual bool OnZARCommandProbe(int code, int id);

  bool ZARMessageMap(int code, int id, void* data, bool flag);  // false
};
