// What a driver feeds into the window manager: raw pointer, keyboard and window-system events.
// Core decides which window each one reaches and turns it into platform messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/driver.h"

namespace zar::core {

enum class MouseButton { Left, Right, Middle };

void InputPointerMove(int screenX, int screenY);
void InputPointerButton(MouseButton button, bool down);
// Wheel rotation in the platform's units: 120 per notch, positive away from the user.
void InputWheel(int delta);
// A key by its virtual-key code. `text` is what the keyboard layout or input method makes of the
// press; empty lets TranslateMessage derive the character from the code.
void InputKey(int vk, bool down, int scanCode = 0, bool extended = false,
              const std::u16string& text = {});
// Committed text (input method, paste from the window system): posted WM_CHAR messages to the
// focus window.
void InputText(const std::u16string& text);
// The window system lost pixels of a window: present them again from the backing store.
void InputExpose(platform::NativeWindowId id, int left, int top, int right, int bottom);
// The window system lost what an OpenGL surface showed (platform/win/gl.h): its window repaints.
void InputSurfaceExposed(uint64_t surface);
// The user asked the window system to close a window.
void InputCloseRequest(platform::NativeWindowId id);
// The window system moved the keyboard focus to or away from one of our windows.
void InputFocus(platform::NativeWindowId id, bool gained);
// Files were dropped at a screen point on one of our windows: WM_DROPFILES with a drop handle is
// posted to the deepest window there that accepts files (WS_EX_ACCEPTFILES), or its nearest
// ancestor that does. False when no window takes them.
bool InputDropFiles(platform::NativeWindowId id, int screenX, int screenY,
                    const std::vector<std::u16string>& paths);
// Another program drags over one of our top-level windows (X11: XDND), offering its data under
// these type names (at most platform::kMostDragTypes are read). Each position answers the action
// the window under the point takes (a DropAction; DropNone: refused): the registered drop target
// there (or its nearest registered ancestor) hears enter, over and leave, or, where none is, a
// file list is taken by a window that accepts dropped files. The drop happens at the last
// position; its data are fetched through the driver (fetchDropData) while the target reads them,
// and the action performed is returned. Leave ends the drag without a drop.
void InputForeignDragEnter(platform::NativeWindowId id, const std::vector<std::string>& types);
uint32_t InputForeignDragPosition(platform::NativeWindowId id, int screenX, int screenY,
                                  uint32_t proposedAction);
void InputForeignDragLeave(platform::NativeWindowId id);
uint32_t InputForeignDrop(platform::NativeWindowId id);
// The window system (its manager's buttons or task bar) minimised or restored one of our
// top-level windows: the window hears WM_SYSCOMMAND with SC_MINIMIZE or SC_RESTORE.
void InputShowStateRequest(platform::NativeWindowId id, bool minimise);
// The window system moved or resized one of our top-level windows.
void InputConfigured(platform::NativeWindowId id, int x, int y, int width, int height);

}  // namespace zar::core
