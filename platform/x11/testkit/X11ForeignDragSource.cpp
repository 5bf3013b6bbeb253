#include "platform/x11/testkit/X11ForeignDragSource.h"

#include <chrono>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zar::x11test {

ForeignDragSource::ForeignDragSource(const std::string& display, std::function<void()> pump)
    : pump_(std::move(pump)) {
  display_ = XOpenDisplay(display.c_str());
  if (!display_) return;
  window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), -10, -10, 1, 1, 0, 0, 0);
  XSync(display_, False);
}

ForeignDragSource::~ForeignDragSource() {
  if (!display_) return;
  XDestroyWindow(display_, window_);
  XCloseDisplay(display_);
}

unsigned long ForeignDragSource::Intern(const std::string& name) {
  return XInternAtom(display_, name.c_str(), False);
}

void ForeignDragSource::Offer(const std::vector<std::pair<std::string, std::string>>& data) {
  data_ = data;
  requested_.clear();
  std::vector<long> types;
  for (const auto& entry : data_) types.push_back(static_cast<long>(Intern(entry.first)));
  XChangeProperty(display_, window_, Intern("XdndTypeList"), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(types.data()), static_cast<int>(types.size()));
  XSetSelectionOwner(display_, Intern("XdndSelection"), window_, CurrentTime);
  XSync(display_, False);
}

int ForeignDragSource::AwareVersion(unsigned long window) {
  ::Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  int version = 0;
  if (XGetWindowProperty(display_, window, Intern("XdndAware"), 0, 1, False, XA_ATOM, &type,
                         &format, &count, &after, &data) == Success &&
      data && type == XA_ATOM && format == 32 && count == 1)
    version = static_cast<int>(*reinterpret_cast<long*>(data));
  if (data) XFree(data);
  return version;
}

namespace {
void Send(Display* display, Window to, ::Atom type, long l0, long l1, long l2, long l3, long l4) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = to;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  long values[5] = {l0, l1, l2, l3, l4};
  for (int i = 0; i < 5; ++i) event.xclient.data.l[i] = values[i];
  XSendEvent(display, to, False, NoEventMask, &event);
  XSync(display, False);
}
}  // namespace

void ForeignDragSource::Enter(unsigned long window, int version) {
  long types[3] = {0, 0, 0};
  for (size_t i = 0; i < data_.size() && i < 3; ++i)
    types[i] = static_cast<long>(Intern(data_[i].first));
  Send(display_, window, Intern("XdndEnter"), static_cast<long>(window_),
       (static_cast<long>(version) << 24) | (data_.size() > 3 ? 1 : 0), types[0], types[1],
       types[2]);
}

ForeignDragSource::Answer ForeignDragSource::Position(unsigned long window, int x, int y,
                                                      const std::string& action) {
  Send(display_, window, Intern("XdndPosition"), static_cast<long>(window_), 0,
       (static_cast<long>(x) << 16) | y, CurrentTime, static_cast<long>(Intern(action)));
  return WaitFor("XdndStatus");
}

void ForeignDragSource::Leave(unsigned long window) {
  Send(display_, window, Intern("XdndLeave"), static_cast<long>(window_), 0, 0, 0, 0);
}

ForeignDragSource::Answer ForeignDragSource::Drop(unsigned long window) {
  Send(display_, window, Intern("XdndDrop"), static_cast<long>(window_), 0, CurrentTime, 0, 0);
  return WaitFor("XdndFinished");
}

void ForeignDragSource::Serve(void* requestEvent) {
  const XSelectionRequestEvent& request = static_cast<XEvent*>(requestEvent)->xselectionrequest;
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  reply.xselection.time = request.time;
  reply.xselection.property = None;
  char* name = XGetAtomName(display_, request.target);
  const std::string target = name ? name : "";
  if (name) XFree(name);
  requested_.push_back(target);
  for (const auto& entry : data_) {
    if (entry.first != target) continue;
    XChangeProperty(display_, request.requestor, request.property, request.target, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(entry.second.data()),
                    static_cast<int>(entry.second.size()));
    reply.xselection.property = request.property;
    break;
  }
  XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
  XSync(display_, False);
}

ForeignDragSource::Answer ForeignDragSource::WaitFor(const char* message) {
  Answer answer;
  const ::Atom type = Intern(message);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      if (event.type == SelectionRequest) {
        Serve(&event);
      } else if (event.type == ClientMessage && event.xclient.message_type == type) {
        answer.answered = true;
        answer.accepted = (event.xclient.data.l[1] & 1) != 0;
        const long action = event.xclient.data.l[type == Intern("XdndStatus") ? 4 : 2];
        if (action) {
          char* name = XGetAtomName(display_, static_cast<::Atom>(action));
          if (name) answer.action = name;
          if (name) XFree(name);
        }
        return answer;
      }
    }
    if (pump_) pump_();
    XSync(display_, False);
  }
  return answer;
}

}  // namespace zar::x11test
