// What another program's drag offers and sends, as the target side reads it: the types it names
// mapped to this program's formats, its text and file lists decoded, and the window system's
// drop actions mapped to and from drop effects. Every byte is outside input: it is read only
// within its size, nothing is assumed terminated, and what is too large or malformed is left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zar::core {

// Dropped data larger than this are refused (text, a file list or a registered format's bytes).
constexpr size_t kLargestDropData = size_t{64} << 20;
// A file list names at most this many files (the rest are left out), each path at most this
// many bytes (a longer one is skipped).
constexpr size_t kMostDroppedFiles = 4096;
constexpr size_t kLongestDroppedPath = 4096;

extern const char kUriListType[];  // "text/uri-list"

// A type another program offers text in, and the best of them (an index into `types`; -1 when
// none): "text/plain;charset=utf-8", then "UTF8_STRING", then "text/plain".
bool IsDropTextType(const std::string& type);
int PreferredTextType(const std::vector<std::string>& types);

// The text of a text type's bytes, up to the first zero byte, as UTF-16. Every type is read as
// UTF-8 (plain text included, as programs send it); an invalid sequence becomes U+FFFD.
std::u16string DropTextToUtf16(const uint8_t* data, size_t size);

// The local files a "text/uri-list" names, as UTF-8 paths in its order: "file:" URIs with an
// empty host, "localhost" or `hostname`, percent-decoded. Comments, other schemes, other hosts,
// malformed escapes, an escaped zero, paths that are not absolute or not UTF-8, and paths longer
// than kLongestDroppedPath are skipped; at most kMostDroppedFiles are kept.
std::vector<std::string> DecodeUriList(const uint8_t* data, size_t size,
                                       const std::string& hostname = std::string());

// A format of ours that another program's drag can be read in, and the type it is read from.
struct DropFormat {
  uint32_t format;   // a clipboard format: the text formats, or one registered by name
  std::string type;  // the offered type the data are fetched as
};
// The formats an offer of these types gives: CF_UNICODETEXT and CF_TEXT from the best text
// type, and each registered format whose name is offered (`registered` answers a name's format,
// 0 when the program has not registered it). The file list is not a format: see DecodeUriList.
std::vector<DropFormat> DropFormatsFor(const std::vector<std::string>& types,
                                       uint32_t (*registered)(const std::string& name));

// Actions (platform DropAction bits, which are drop effects). A target may always copy instead
// of what the source proposes, so the effects a target is allowed are the proposed action and
// copy; an unknown proposal allows copy alone.
uint32_t EffectsAllowedFor(uint32_t proposedAction);
// The action that a target's effect answers to a proposal: the proposal when the effect
// includes it, else copy when it does, else none.
uint32_t ActionForEffect(uint32_t effect, uint32_t proposedAction);
// The action our drag proposes to another program, from the allowed effects and the key state
// (MK_ flags): Control and Shift link, Control copies, Shift moves, when allowed; otherwise copy,
// then move, then link, whichever is allowed first (none when nothing is).
uint32_t ProposedAction(uint32_t allowedEffects, uint32_t keyState);

}  // namespace zar::core
