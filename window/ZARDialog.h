// ZARDialog: the window that hosts the library's software-drawn controls. It is read by number
// from the dialog resource file (position, size, minimum size, flags, caption and one record per
// control), owns its controls and one pixel buffer the size of its window into which everything
// is painted, and copies exactly the invalid part of that buffer to its window on each paint
// message.
//
// The dialog's units: window/ZARDialog.cpp (life, creation, notifications),
// window/ZARDialogLoad.cpp (the resource record and control creation),
// window/ZARDialogControls.cpp (the control list and item accessors),
// window/ZARDialogFocus.cpp (the keyboard focus and the capture on a control's behalf),
// window/ZARDialogKeys.cpp (keys to the focus control, Tab, Enter and Escape),
// window/ZARDialogMouse.cpp (the pointer's way to the controls, drags of the caption and frame),
// window/ZARDialogResize.cpp (placement, even sizes, resize zones and constrained controls),
// window/ZARDialogTooltips.cpp (the tooltip of the control under the pointer),
// window/ZARDialogModal.cpp (the modal run, EndDialog and the modal idle timer),
// window/ZARDialogDragDrop.cpp (drops routed to the control under the pointer),
// window/ZARDialogPaint.cpp (the paint cycle, background, caption and frame).
//
// Input: a mouse event goes to the control that holds the capture (when it is enabled), else to
// the controls under the pointer from the topmost down until one consumes it (its handler
// returns false); what no control consumes is the dialog's own: a left-button drag of the
// caption or client area moves the window, one of the frame resizes it. Keys go to the focus
// control first; Tab and Shift+Tab move the focus, Enter and Escape call OnOK and OnCancel (of
// the parent dialog for a child dialog).
//
// A close request from the window system (the system menu, the window manager's close button)
// is not OnCancel: the platform dialog's default turns it into the command IDCANCEL, which
// reaches ProcessZARMessage(2, 2, null, true) like every command. A host that wants the close
// box to cancel handles that command; a modal dialog otherwise stays open.
//
// Dialog geometry is in window coordinates (frame and caption included); control rectangles are
// in the dialog's client coordinates, which begin at the window's top-left.
#pragma once

#include <memory>

#include "foundation/TArray.h"
#include "foundation/ZARRect.h"
#include "window/ZARWnd.h"

class ZARControl;
class ZARDC;
class ZARTrueColorDC;

class ZARDialog : public ZARWnd {
 public:
  // Dialog flags the library interprets.
  enum {
    FlagFrame = 0x1,            // a 6-pixel frame drawn by the library
    FlagCaption = 0x2,          // a 14-pixel caption bar (20 rows with the frame's top)
    FlagBarOK = 0x8,            // dialog-bar buttons: 1
    FlagBarCancel = 0x10,       // 2
    FlagBarHelp = 0x20,         // 9
    FlagBarLoad = 0x40,         // 10
    FlagBarNew = 0x80,          // 11
    FlagBarSave = 0x100,        // 12
    FlagDialogBar = 0x1F8,      // any of the bar's buttons
    FlagCloseButton = 0x200,    // a close button (8) in the caption bar
    FlagResizable = 0x400,
    FlagSuperviseOverlaps = 0x800,
    FlagNotMovable = 0x1000,
    FlagCentre = 0x2000,        // centred on the screen at load
    FlagParentRelative = 0x4000,  // the position is in the parent's client coordinates
    FlagNoShow = 0x8000,        // not shown at the end of the load
  };
  // The standard buttons' identifiers.
  enum {
    IdOK = 1, IdCancel = 2, IdClose = 8, IdHelp = 9, IdLoad = 10, IdNew = 11, IdSave = 12,
  };
  enum { kFrameWidth = 6, kCaptionHeight = 14, kCaptionRows = 20 };
  // Window timer 2 runs the application's idle step while a modal dialog runs, every 1 ms.
  enum { kModalIdleTimer = 2, kModalIdlePeriod = 1 };
  // The largest window side the dialog makes a buffer for.
  static constexpr int kMaxWindowSide = 8192;
  // The identifiers GetNextFreeControlID hands out.
  static constexpr int kFirstFreeControlID = 10000;
  static constexpr int kLastFreeControlID = 59999;

  // Parent window, dialog number (-1: a dialog without resource), help context for the window
  // base. No platform window yet.
  ZARDialog(ZARWnd* parent, int dialogNumber, int helpContext = -1);
  // OnZARDestroyWindow, then deletes the controls from the last to the first and releases the
  // buffer.
  ~ZARDialog() override;

  using ZARWnd::Create;
  using ZARWnd::GetClientRect;
  using ZARWnd::SetCapture;

  // Slots of the window base that the dialog overrides.
  bool OnZARDestroyWindow() override;
  bool IsWindowVisible() const override;
  bool IsWindowMaximized() const override;
  bool IsWindowMinimized() const override;
  ZARDialog* GetFocusDialog() override;
  void UpdateWindow() override;
  bool ShowWindow(int command) override;
  void InvalidateRect(ZARRect* rect) override;
  void Notify(int code, int id, void* data) override;
  bool ProcessAccelerators(unsigned key, unsigned repeatCount, unsigned flags) override;
  void DisplayTooltip(const unsigned short* text) override;
  void CloseTooltip() override;
  bool OnZARLButtonDown(unsigned flags, ZARPoint point) override;
  bool OnZARLButtonUp(unsigned flags, ZARPoint point) override;
  bool OnZARLButtonDblClk(unsigned flags, ZARPoint point) override;
  bool OnZARRButtonDown(unsigned flags, ZARPoint point) override;
  bool OnZARRButtonUp(unsigned flags, ZARPoint point) override;
  bool OnZARMouseMove(unsigned flags, ZARPoint point) override;
  bool OnZARSetCursor() override;
  void OnZARTimer(unsigned id) override;
  bool OnZARMouseWheel(unsigned flags, short delta, ZARPoint point) override;
  void OnZARKeyDown(unsigned key, unsigned repeatCount, unsigned flags) override;
  void OnZARKeyUp(unsigned key, unsigned repeatCount, unsigned flags) override;
  void OnZARChar(unsigned character, unsigned repeatCount, unsigned flags) override;
  void OnZARKillFocus(ZARWnd* newFocus) override;
  void Activated() override;
  // Width and height are rounded up to even numbers, then raised to the minimum size.
  bool SetWindowPos(const ZARWnd* insertAfter, int x, int y, int cx, int cy, int flags) override;
  // A new buffer, the constrained controls moved by the change of size, a full repaint.
  void Resized(const ZARRect* previousWindowRect) override;
  // A size the window system gave the window: made even and at least the minimum, and laid out.
  void OnZARSize(unsigned type, int cx, int cy) override;
  bool ReleaseCapture() override;
  // Drops go to the topmost enabled control under the pointer that takes the data's format.
  HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT DragLeave() override;
  HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

  // The dialog's own slots, in order.
  virtual void DoEraseBackground(ZARTrueColorDC* dc, const ZARRect* rect);
  // Modeless: from the built-in template with the caller's style bits; true when the window
  // exists after its initialisation.
  virtual bool Create(int style);
  // Modal: runs the dialog from the same template and returns the value given to EndDialog.
  virtual int DoModal(int style);
  // The platform dialog initialises: InitialSetup; true.
  virtual bool OnZARInitDialog();
  virtual void InitDone();  // nothing
  virtual void SetCaption(const unsigned short* caption);
  virtual void DrawCaption(ZARTrueColorDC* dc);
  virtual void DrawFrame(ZARTrueColorDC* dc);
  virtual void DrawDialogBar(ZARTrueColorDC* dc);
  virtual void DoBlit(ZARDC* dc, ZARRect* rect);
  virtual void PaintControls(ZARTrueColorDC* dc);
  virtual void PaintDialog();
  virtual ZARControl* GetControlFromID(int id);
  virtual void SetDlgItemTextA(int id, const unsigned short* text);
  virtual void GetDlgItemTextA(int id, unsigned short* buffer, int size);
  virtual void ShowDlgItem(int id, bool show);
  virtual bool IsDlgItemVisible(int id);
  virtual void EnableDlgItem(int id, bool enable);
  virtual bool IsDlgItemEnabled(int id);
  virtual void CheckDlgButton(int id, unsigned check);
  virtual unsigned IsDlgButtonChecked(int id);
  virtual void SetDlgItemPosition(int id, float position);
  virtual float GetDlgItemPosition(int id);
  virtual ZARRect GetDlgItemRect(int id);
  virtual int GetCapture();
  virtual bool SetCapture(int id);
  // The client area inside the library's frame and caption bar.
  virtual void GetClientRect(ZARRect* rect);
  virtual bool GetTooltipFromPoint(ZARPoint point, int* position, unsigned short* buffer,
                                   int size);
  virtual ZARControl* GetFocusControl();
  virtual void RemoveFocusControl();
  virtual bool SetFocusControlID(int id);
  virtual void SwitchFocusToNextControl();
  virtual void SwitchFocusToPreviousControl();
  virtual void OnOK();      // nothing
  virtual void OnClose();   // nothing
  virtual void OnCancel();  // nothing
  virtual void OnHelp();    // nothing
  virtual void OnLoad();    // nothing; standard button 10
  virtual void OnNew();     // nothing; standard button 11
  virtual void OnSave();    // nothing; standard button 12
  virtual bool ComputeIdealPosition(ZARPoint* point, const ZARSize& size);
  virtual EResizeType GetResizeType(ZARPoint screenPoint);
  virtual void ModalDialogIdleProcessing();

  // Loading.
  void InitialSetup();
  // Reads the dialog's record and creates its controls. False for a missing or malformed record;
  // the controls already built stay, consistent.
  bool LoadDialogResources();
  // Deletes every control and releases the buffer; the next load starts afresh.
  void CleanUp();
  // Ends the dialog with the result: the modal loop when one runs, the platform dialog, and a
  // modeless dialog's window.
  void EndDialog(int result);

  // The control list.
  void AddControl(ZARControl* control);
  void AddControlToBackground(ZARControl* control);
  void RemoveControl(ZARControl* control);
  void ReplaceControl(ZARControl* newControl, ZARControl* oldControl);
  ZARControl* GetNextControl(ZARControl* control);
  ZARControl* GetPreviousControl(ZARControl* control);
  ZARControl* GetNextActiveControl(ZARControl* control);
  ZARControl* GetPreviousActiveControl(ZARControl* control);
  bool HasControlWithID(int id);
  int GetNextFreeControlID();
  int GetControlCount() const { return m_controls.GetSize(); }
  ZARControl* GetControlAt(int position) const;

  // Painting.
  void EraseBackground(ZARTrueColorDC* dc, const ZARRect* rect);
  void GetGradationRect(ZARRect* rect);
  void RedrawOverlappingControls(const ZARRect* rect);
  bool IsSuperviseOverlapps() const { return (m_nFlags & FlagSuperviseOverlaps) != 0; }

  // The positions of the control whose tooltip is shown and of the one whose tooltip waits for
  // the pointer to leave it; -1: none.
  int GetTooltipControl() const { return m_nTooltipControl; }
  int GetTooltipSuppressedControl() const { return m_nTooltipSuppressedControl; }
  // The drag of the caption or frame in progress (ResizeNone also for a move).
  EResizeType GetDragResizeType() const { return m_eResizeType; }

  int GetDialogNumber() const { return m_nDialogNumber; }
  int GetDialogFlags() const { return m_nFlags; }
  bool IsModal() const { return m_bModal; }
  bool IsSetupDone() const { return m_bSetupDone; }
  const ZARRect& GetInvalidRect() const { return m_invalidRect; }
  // The window-sized buffer (null before the first load) and its size.
  unsigned char* GetPixelBuffer() const { return m_pPixels.get(); }
  int GetBufferWidth() const { return m_bufferWidth; }
  int GetBufferHeight() const { return m_bufferHeight; }

 protected:
  int GetControlIndex(ZARControl* control);
  // The window's rectangle in its own coordinates: (0, 0, W, H).
  ZARRect WindowArea() const;
  // A zero-filled buffer for a window of that size; false when the size is not positive or
  // larger than kMaxWindowSide.
  bool AllocatePixelBuffer(int width, int height);
  void ReleasePixelBuffer();
  // Takes the control out and deletes it (the dialog bar's and close button's rebuilding).
  void DeleteControlWithID(int id);

  bool m_bFullRepaint = false;
  bool m_bModal = false;
  bool m_bSetupDone = false;
  TArray<ZARControl*> m_controls;
  TArray<ZARControl*> m_backgroundControls;
  std::unique_ptr<unsigned char[]> m_pPixels;
  ZARRect m_invalidRect{0, 0, 0, 0};
  int m_nCaptureControl = -1;
  int m_nTooltipControl = -1;
  int m_nTooltipSuppressedControl = -1;
  int m_nDialogNumber;
  int m_nFocusControl = -1;
  int m_nFlags = 0;

 private:
  // Places the window from the record's position (flags 0x2000 and 0x4000).
  void PlaceFromResource(int* x, int* y, int width, int height);
  // Removing a control at a position keeps the focus and tooltip positions on their controls.
  void ForgetPosition(int position);
  // The shared creation of Create and DoModal.
  bool CreateFromTemplate(int style, ZARWnd* owner);
  // The mouse routing common to the button handlers: the capture control alone, else the
  // enabled controls under the point from the topmost down until one consumes the event. True
  // when the event goes on to the dialog's own step. `suppress` makes each control that gets the
  // event the tooltip-suppressed control.
  bool RouteButton(bool (ZARControl::*handler)(unsigned, ZARPoint), unsigned flags,
                   ZARPoint point, bool suppress);
  // The tooltip part of a mouse move; true when the move ends there with *result.
  bool TrackTooltipOnMove(unsigned flags, ZARPoint point, bool* result);
  // One step of a move or resize drag of the window, to the pointer at a screen point.
  void DragWindowTo(ZARPoint screen);
  // The size a window may take: even, then at least the minimum.
  int EvenWidth(int width) const;
  int EvenHeight(int height) const;

  bool m_bControlsDestroyed = false;
  // Inside the dialog's own SetWindowPos: the size message it causes is served there.
  bool m_bPlacing = false;
  // The control a drag over the window last entered (a drop target); null: none.
  ZARControl* m_pDropTarget = nullptr;
  ZARPoint m_dropPoint{0, 0};  // where the drag was last, in client coordinates
  int m_bufferWidth = 0;
  int m_bufferHeight = 0;
};
