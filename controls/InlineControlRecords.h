// Control records held inside another control's record: a group's members, the controls of a
// tab. Each is framed as in the dialog record (type code, body length, body) and is created
// through the dialog's factory from a stream over its own body, so that it lies inside the
// record that holds it and cannot read past it.
#pragma once

#include <cstdio>
#include <functional>

class ZARControl;
class ZARDialog;

namespace zar::records {

// Records that hold others nest at most this deep: a deeper one is refused.
constexpr int kMaxInlineNesting = 32;

// Whether a record that holds others may be read here (fewer than kMaxInlineNesting of them are
// being read around it on this thread).
bool CanNestInline();

// Reads `count` framed records from the stream. Each control created is handed to `take`; a
// type without a class or a broken record creates nothing and the next record follows. False,
// with the controls before it kept, when a record's framing or body does not fit in what is left
// of the stream.
bool ReadInlineControls(ZARDialog* dialog, FILE* file, int count,
                        const std::function<void(ZARControl*)>& take);

}  // namespace zar::records
