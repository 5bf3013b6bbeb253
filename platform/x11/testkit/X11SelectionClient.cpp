#include "platform/x11/testkit/X11SelectionClient.h"

#include <chrono>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zar::x11test {

namespace {

constexpr int kTimeoutMs = 3000;

Bool IsNotifyFor(Display*, XEvent* event, XPointer window) {
  return event->type == SelectionNotify &&
         event->xselection.requestor == *reinterpret_cast<Window*>(window);
}

}  // namespace

SelectionClient::SelectionClient(const std::string& display, std::function<void()> pump)
    : pump_(std::move(pump)) {
  display_ = XOpenDisplay(display.c_str());
  if (!display_) return;
  window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
}

SelectionClient::~SelectionClient() {
  if (!display_) return;
  XDestroyWindow(display_, window_);
  XCloseDisplay(display_);
}

bool SelectionClient::WaitForNotify(unsigned long* property) {
  XFlush(display_);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTimeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    XEvent event;
    Window window = window_;
    if (XCheckIfEvent(display_, &event, IsNotifyFor, reinterpret_cast<XPointer>(&window))) {
      *property = event.xselection.property;
      return true;
    }
    if (pump_) pump_();
    XSync(display_, False);
  }
  return false;
}

SelectionClient::Answer SelectionClient::Read(unsigned long property) {
  Answer answer;
  if (property == None) return answer;
  answer.converted = true;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window_, property, 0, 1 << 20, True, AnyPropertyType, &type,
                         &format, &count, &after, &data) != Success)
    return answer;
  if (type != None) {
    char* name = XGetAtomName(display_, type);
    answer.type = name ? name : "";
    if (name) XFree(name);
  }
  if (data && format == 8) {
    answer.bytes.assign(reinterpret_cast<const char*>(data), count);
  } else if (data && format == 32) {
    const auto* values = reinterpret_cast<const long*>(data);
    for (unsigned long i = 0; i < count; ++i)
      for (int b = 0; b < 4; ++b)
        answer.bytes.push_back(static_cast<char>(static_cast<unsigned long>(values[i]) >> (8 * b)));
  }
  if (data) XFree(data);
  return answer;
}

SelectionClient::Answer SelectionClient::Convert(const std::string& target, long time,
                                                 bool nameProperty) {
  if (!display_) return {};
  Time when = CurrentTime;
  if (time == -1) {
    const unsigned long owned = OwnerTimestamp();
    if (owned == 0) return {};
    when = owned - 1;
  } else if (time > 0) {
    when = static_cast<Time>(time);
  }
  const Atom targetAtom = XInternAtom(display_, target.c_str(), False);
  // Without a property the answer lands in the property named like the target.
  const Atom property = nameProperty ? XInternAtom(display_, "_TEST_SELECTION", False) : None;
  XConvertSelection(display_, XInternAtom(display_, "CLIPBOARD", False), targetAtom, property,
                    window_, when);
  unsigned long answered = None;
  if (!WaitForNotify(&answered)) return {};
  return Read(answered);
}

std::vector<SelectionClient::Answer> SelectionClient::ConvertMultiple(
    const std::vector<std::string>& targets) {
  std::vector<Answer> answers(targets.size());
  if (!display_) return answers;
  std::vector<long> pairs;
  std::vector<Atom> properties;
  for (size_t i = 0; i < targets.size(); ++i) {
    const std::string name = "_TEST_MULTIPLE_" + std::to_string(i);
    properties.push_back(XInternAtom(display_, name.c_str(), False));
    pairs.push_back(static_cast<long>(XInternAtom(display_, targets[i].c_str(), False)));
    pairs.push_back(static_cast<long>(properties.back()));
  }
  const Atom pairsProperty = XInternAtom(display_, "_TEST_MULTIPLE", False);
  XChangeProperty(display_, window_, pairsProperty, XInternAtom(display_, "ATOM_PAIR", False), 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(pairs.data()),
                  static_cast<int>(pairs.size()));
  XConvertSelection(display_, XInternAtom(display_, "CLIPBOARD", False),
                    XInternAtom(display_, "MULTIPLE", False), pairsProperty, window_, CurrentTime);
  unsigned long answered = None;
  if (!WaitForNotify(&answered) || answered == None) return answers;
  // The owner wrote None over the property of each pair it could not convert.
  Answer list = Read(pairsProperty);
  for (size_t i = 0; i < targets.size() && 8 * i + 8 <= list.bytes.size(); ++i) {
    unsigned long named = 0;
    for (int b = 3; b >= 0; --b)
      named = named << 8 | static_cast<unsigned char>(list.bytes[8 * i + 4 + static_cast<size_t>(b)]);
    answers[i] = named == None ? Answer{} : Read(properties[i]);
  }
  return answers;
}

std::vector<std::string> SelectionClient::AtomNames(const std::string& bytes) {
  std::vector<std::string> names;
  for (size_t i = 0; display_ && i + 4 <= bytes.size(); i += 4) {
    unsigned long atom = 0;
    for (int b = 3; b >= 0; --b) atom = atom << 8 | static_cast<unsigned char>(bytes[i + static_cast<size_t>(b)]);
    char* name = XGetAtomName(display_, atom);
    names.push_back(name ? name : "");
    if (name) XFree(name);
  }
  return names;
}

unsigned long SelectionClient::OwnerTimestamp() {
  Answer answer = Convert("TIMESTAMP");
  if (!answer.converted || answer.bytes.size() < 4) return 0;
  unsigned long time = 0;
  for (int b = 3; b >= 0; --b) time = time << 8 | static_cast<unsigned char>(answer.bytes[static_cast<size_t>(b)]);
  return time;
}

}  // namespace zar::x11test
