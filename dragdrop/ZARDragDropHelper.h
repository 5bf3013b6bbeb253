// The mix-in of a control that takes drops in one clipboard format. The dialog under the drag
// passes the drag on to the topmost enabled control under the pointer that is a helper and
// whose format the dragged data offers: enter, over and leave as the pointer moves, then the
// drop and the dropped global memory block.
//
// The block is the drag source's and lives during OnDropData only; it may come from another
// program, so every read of it is bounded by its size (GlobalSize).
#pragma once

#include "foundation/ZARPoint.h"
#include "platform/win/ole.h"

class ZARClipboardFormat;
class ZARControl;

class ZARDragDropHelper {
 public:
  explicit ZARDragDropHelper(const ZARClipboardFormat& format);
  virtual ~ZARDragDropHelper() = default;

  // The format description drops must offer.
  tagFORMATETC* GetAcceptableFormat() { return &m_acceptableFormat; }
  // Registers the control's dialog as a drop target.
  void RegisterDragDrop(ZARControl* control);

  // Slots in order. Enter and over answer whether the control would take the drop (true: the
  // copy effect). Points are in the dialog's client coordinates.
  virtual bool OnDragEnter(ZARPoint point);
  virtual bool OnDragOver(ZARPoint point);
  virtual void OnDragLeave(ZARPoint point);
  virtual void OnDrop(ZARPoint point);
  // A slot kept for the layout of the table; the library never calls it.
  virtual void OnDragReserved(ZARPoint point) = 0;
  // The dropped block (non-null, not empty); whether the control took the data.
  virtual bool OnDropData(void* handle) = 0;

 private:
  tagFORMATETC m_acceptableFormat;
};
