// The in-memory form of the dialog file's records: a dialog with its header fields and its
// control records, or a record taken as raw bytes. Control records begin with the common control
// record; the fields of a control family follow (ControlStatements.h), then any further bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zar::rc {

// One field of a control family's own part of the record.
struct ControlFieldValue {
  enum class Kind { Int, Float, Text, Byte };
  Kind kind = Kind::Int;
  int32_t integer = 0;
  float real = 0.0f;
  std::u16string text;
};

struct TabRecord;

struct ControlRecord {
  int32_t type = 1;
  // Raw: the body is `data` exactly, nothing else is written.
  bool raw = false;
  // The body length written; none: the real length. (For records that lie about it.)
  std::optional<int32_t> lengthOverride;
  // The common control record.
  int32_t id = 0;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t flags = 0;
  int32_t align = 0;
  int32_t font = 0;
  std::u16string text;
  std::u16string tooltip;
  // The unit counts written; none: the text's length plus its terminator (0 for an empty text).
  std::optional<int32_t> textLengthOverride;
  std::optional<int32_t> tooltipLengthOverride;
  // The family's own fields, in the family's order (empty for a type without a family).
  std::vector<ControlFieldValue> fields;
  // The member records of a family that holds others (a group), after the fields; the count
  // written (none: the true one).
  std::vector<ControlRecord> members;
  std::optional<int32_t> memberCountOverride;
  // The tabs of a tab control, after the fields, each with the controls attached to it; the tab
  // count written (none: the true one).
  std::vector<TabRecord> tabs;
  std::optional<int32_t> tabCountOverride;
  // The items of a family that lists them (a number and a text each), after the fields.
  struct Item {
    int32_t number = 0;
    std::u16string text;
  };
  std::vector<Item> items;
  // Bytes after the fields and members (or, raw, the whole body).
  std::vector<uint8_t> data;
};

// One tab of a tab control's record: its name, then its controls framed as in the dialog record.
struct TabRecord {
  std::u16string name;
  std::vector<ControlRecord> controls;
  // The control count written; none: the true one.
  std::optional<int32_t> controlCountOverride;
};

struct DialogRecord {
  // Raw: the record is `bytes` exactly (header length field included).
  bool raw = false;
  std::vector<uint8_t> bytes;
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t minWidth = -1, minHeight = -1;
  int32_t flags = 0;
  std::u16string caption;
  // Overrides of the header length, the caption's unit count and the control count; none: the
  // values that describe the record truly.
  std::optional<int32_t> headerLengthOverride;
  std::optional<int32_t> captionLengthOverride;
  std::optional<int32_t> countOverride;
  std::vector<ControlRecord> controls;
};

}  // namespace zar::rc
