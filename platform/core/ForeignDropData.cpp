#include "platform/core/ForeignDropData.h"

#include "platform/win/codepage.h"
#include "platform/win/messages.h"
#include "platform/win/ole.h"

namespace zar::core {

const char kUriListType[] = "text/uri-list";

namespace {

const char* const kTextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"};

int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= s.size()) return false;
    char a = s[i], b = prefix[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

bool EqualsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// One line of a uri-list as a local path; false when it names none.
bool LocalPath(const std::string& uri, const std::string& hostname, std::string* path) {
  if (!StartsWithNoCase(uri, "file:")) return false;
  std::string rest = uri.substr(5);
  // The query and fragment are no part of a file's path (a '#' or '?' in a name is escaped).
  const size_t end = rest.find_first_of("?#");
  if (end != std::string::npos) rest.resize(end);
  if (rest.compare(0, 2, "//") == 0) {
    const size_t slash = rest.find('/', 2);
    if (slash == std::string::npos) return false;
    const std::string host = rest.substr(2, slash - 2);
    if (!host.empty() && !EqualsNoCase(host, "localhost") &&
        (hostname.empty() || !EqualsNoCase(host, hostname)))
      return false;  // another machine's file
    rest.erase(0, slash);
  }
  if (rest.empty() || rest[0] != '/') return false;
  path->clear();
  for (size_t i = 0; i < rest.size(); ++i) {
    const auto c = static_cast<uint8_t>(rest[i]);
    if (c != '%') {
      path->push_back(static_cast<char>(c));
    } else {
      const int hi = i + 2 < rest.size() ? HexValue(static_cast<uint8_t>(rest[i + 1])) : -1;
      const int lo = hi >= 0 ? HexValue(static_cast<uint8_t>(rest[i + 2])) : -1;
      if (lo < 0) return false;  // a malformed escape: the URI cannot be read
      if (hi == 0 && lo == 0) return false;  // no path holds a zero
      path->push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    }
    if (path->size() > kLongestDroppedPath) return false;
  }
  std::u16string wide;
  return win::Utf8ToUtf16Strict(path->data(), path->size(), &wide);
}

}  // namespace

bool IsDropTextType(const std::string& type) {
  for (const char* t : kTextTypes)
    if (type == t) return true;
  return false;
}

int PreferredTextType(const std::vector<std::string>& types) {
  for (const char* t : kTextTypes)
    for (size_t i = 0; i < types.size(); ++i)
      if (types[i] == t) return static_cast<int>(i);
  return -1;
}

std::u16string DropTextToUtf16(const uint8_t* data, size_t size) {
  if (!data) return std::u16string();
  size_t n = 0;
  while (n < size && data[n]) ++n;
  return win::Utf8ToUtf16(reinterpret_cast<const char*>(data), n);
}

std::vector<std::string> DecodeUriList(const uint8_t* data, size_t size,
                                       const std::string& hostname) {
  std::vector<std::string> paths;
  if (!data) return paths;
  size_t start = 0;
  while (start < size && paths.size() < kMostDroppedFiles) {
    size_t end = start;
    while (end < size && data[end] != '\n' && data[end] != '\r' && data[end] != 0) ++end;
    // Lines end in CR LF as the list's definition says, or in LF alone as some programs write.
    size_t b = start, e = end;
    while (b < e && (data[b] == ' ' || data[b] == '\t')) ++b;
    while (e > b && (data[e - 1] == ' ' || data[e - 1] == '\t')) --e;
    if (end < size && data[end] == 0) size = end;  // nothing after a zero is read
    if (e > b && data[b] != '#') {
      std::string path;
      if (LocalPath(std::string(reinterpret_cast<const char*>(data + b), e - b), hostname, &path))
        paths.push_back(std::move(path));
    }
    start = end + 1;
  }
  return paths;
}

std::vector<DropFormat> DropFormatsFor(const std::vector<std::string>& types,
                                       uint32_t (*registered)(const std::string& name)) {
  std::vector<DropFormat> formats;
  const int text = PreferredTextType(types);
  if (text >= 0) {
    formats.push_back({CF_UNICODETEXT, types[static_cast<size_t>(text)]});
    formats.push_back({CF_TEXT, types[static_cast<size_t>(text)]});
  }
  for (const std::string& type : types) {
    if (type.empty() || IsDropTextType(type) || type == kUriListType || !registered) continue;
    const uint32_t format = registered(type);
    if (!format) continue;
    bool seen = false;
    for (const DropFormat& f : formats) seen = seen || f.format == format;
    if (!seen) formats.push_back({format, type});
  }
  return formats;
}

uint32_t EffectsAllowedFor(uint32_t proposedAction) {
  const uint32_t known = proposedAction & (DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK);
  // One action is proposed; anything else (none, or several) is read as copy.
  const bool single = known == DROPEFFECT_COPY || known == DROPEFFECT_MOVE ||
                      known == DROPEFFECT_LINK;
  return (single ? known : 0) | DROPEFFECT_COPY;
}

uint32_t ActionForEffect(uint32_t effect, uint32_t proposedAction) {
  const uint32_t allowed = EffectsAllowedFor(proposedAction);
  effect &= allowed;
  const uint32_t proposed = allowed & ~static_cast<uint32_t>(DROPEFFECT_COPY);
  if (proposed && (effect & proposed)) return proposed;
  if (effect & DROPEFFECT_COPY) return DROPEFFECT_COPY;
  return DROPEFFECT_NONE;
}

uint32_t ProposedAction(uint32_t allowedEffects, uint32_t keyState) {
  const bool control = (keyState & MK_CONTROL) != 0, shift = (keyState & MK_SHIFT) != 0;
  uint32_t wanted = DROPEFFECT_NONE;
  if (control && shift) wanted = DROPEFFECT_LINK;
  else if (control) wanted = DROPEFFECT_COPY;
  else if (shift) wanted = DROPEFFECT_MOVE;
  if (wanted && (allowedEffects & wanted)) return wanted;
  for (uint32_t e : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK})
    if (allowedEffects & static_cast<uint32_t>(e)) return static_cast<uint32_t>(e);
  return DROPEFFECT_NONE;
}

}  // namespace zar::core
