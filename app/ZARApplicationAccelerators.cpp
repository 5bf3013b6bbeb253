// The application's accelerators, read from the accelerator file on every key press that no
// window consumed, and the recent-file entries of the frame's menu.
#include <memory>

#include "app/TAcceleratorFile.h"
#include "app/ZARApplication.h"
#include "menu/ZARMenu.h"
#include "window/TWndLinks.h"
#include "window/ZARWnd.h"

namespace {

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

}  // namespace

// The key is consumed once a record matches, even when its command is disabled.
bool ZARApplication::ProcessAccelerators(int key, int) {
  ZARWnd* frame = zar::links::FrameWindow(GetFrameWnd());
  if (!frame) return false;
  int command = 0;
  {
    File file(GetAcceleratorResources());
    if (!TAcceleratorFile::FindKey(file.get(), key, TAcceleratorFile::ModifiersDown(), &command))
      return false;
  }
  TAcceleratorFile::RunCommand(frame, command);
  return true;
}

bool ZARApplication::GetAcceleratorFromCommandID(int command, int* key, int* flags) {
  File file(GetAcceleratorResources());
  return TAcceleratorFile::FindCommand(file.get(), command, key, flags);
}

// Without a frame, or a frame without a library menu, only the list changes.
void ZARApplication::UpdateMRUMenu() {
  ZARWnd* frame = zar::links::FrameWindow(GetFrameWnd());
  if (frame && frame->GetMenu()) frame->GetMenu()->SetMenu(frame, true);
}
