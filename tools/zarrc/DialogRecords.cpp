/*
 * Turns the dialog model into the bytes of the dialog file and back. Encoding builds a control's
 * body first and then frames it, recursing for groups and tabs. Decoding reads the bytes through a
 * bounded reader, encodes the result again and compares it with the source. Where the two differ,
 * or the bytes don't fit the layout, the control or the dialog concerned is kept as raw bytes. A
 * change to the encoder therefore has to be matched in the decoder, or records will quietly turn
 * raw.
 */
#include "tools/zarrc/DialogRecords.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

#include "tools/zarrc/ByteOrder.h"
#include "tools/zarrc/RecordTable.h"
#include "tools/zarrc/ControlStatements.h"
#include "tools/zarrc/ResourceModel.h"

namespace zar::rc {

namespace {

// The terminator is counted, but an empty text is stored as 0 without one: "OK" gives 3, "" gives
// 0.
int32_t TextCount(const std::u16string& text) {
  return text.empty() ? 0 : static_cast<int32_t>(text.size() + 1);
}

// Has to agree with TextCount, which announces how many units follow: "OK" puts out 'O', 'K' and
// 0, and an empty text puts out nothing.
void AppendText(std::vector<uint8_t>* out, const std::u16string& text) {
  for (char16_t unit : text) AppendU16(out, unit);
  if (!text.empty()) AppendU16(out, 0);
}

// A Float travels as its bit pattern, 1.0 as 0x3F800000. A Byte keeps the low 8 bits of the
// integer, which the script parser limits to 0 to 255.
void AppendField(std::vector<uint8_t>* out, const ControlFieldValue& field) {
  switch (field.kind) {
    case ControlFieldValue::Kind::Int: AppendI32(out, field.integer); break;
    case ControlFieldValue::Kind::Float: {
      uint32_t bits;
      std::memcpy(&bits, &field.real, sizeof bits);
      AppendU32(out, bits);
      break;
    }
    case ControlFieldValue::Kind::Text:
      AppendI32(out, TextCount(field.text));
      AppendText(out, field.text);
      break;
    case ControlFieldValue::Kind::Byte: out->push_back(static_cast<uint8_t>(field.integer)); break;
  }
}

// Whether the float's printed form ("%.9g", as the dump prints it) reads back to its bits.
bool PrintsBack(float value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  const float back = std::strtof(text, nullptr);
  // Nine significant digits bring back any finite float. The bits are compared rather than the
  // values, because a NaN never equals itself and -0 equals 0.
  return std::memcmp(&back, &value, sizeof value) == 0;
}

// Group records nest; a dump reads this many levels as statements and keeps deeper ones raw.
constexpr int kMaxMemberDepth = 64;

// A control record framed as in a dialog record: type, body length, body.
void AppendFramed(std::vector<uint8_t>* out, const ControlRecord& control) {
  // The length stands before the body, so the body has to be complete first. EncodeControlBody
  // calls back here for members and tab controls, which is how nested records are written. A
  // length override changes the number, not the bytes that follow it.
  const std::vector<uint8_t> body = EncodeControlBody(control);
  AppendI32(out, control.type);
  AppendI32(out, control.lengthOverride.value_or(static_cast<int32_t>(body.size())));
  out->insert(out->end(), body.begin(), body.end());
}

// A reader over one span of bytes that fails, and stays failed, at the span's end.
class Span {
 public:
  // Keeps a reference to the bytes, so they must outlive the reader. begin must not exceed end,
  // because the checks subtract unsigned positions.
  Span(const std::vector<uint8_t>& bytes, size_t begin, size_t end)
      : bytes_(bytes), pos_(begin), end_(end) {}
  bool Int(int32_t* value) {
    if (failed_ || end_ - pos_ < 4) return Fail();
    *value = GetI32(bytes_, pos_);
    pos_ += 4;
    return true;
  }
  // A text stored the way the writer stores it: 0 for empty, else its units and a 0.
  bool Text(std::u16string* text) {
    int32_t count;
    if (!Int(&count)) return false;
    if (count == 0) {
      text->clear();
      return true;
    }
    // A count of 1 would be a lone terminator, which the writer stores as 0, so it is refused.
    // Halving the space left instead of doubling the count avoids overflow: with 10 bytes left a
    // count of 5 passes and 6 fails.
    if (count < 2 || static_cast<size_t>(count) > (end_ - pos_) / 2) return Fail();
    text->clear();
    for (int32_t i = 0; i < count; ++i) text->push_back(static_cast<char16_t>(GetU16(bytes_, pos_ + 2 * i)));
    pos_ += 2 * static_cast<size_t>(count);
    // The last unit must be the terminator; zeros before it stay part of the text.
    if (text->back() != 0) return Fail();
    text->pop_back();
    return true;
  }
  bool Byte(int32_t* value) {
    if (failed_ || end_ - pos_ < 1) return Fail();
    *value = bytes_[pos_++];
    return true;
  }
  bool Bytes(size_t count, std::vector<uint8_t>* out) {
    if (failed_ || end_ - pos_ < count) return Fail();
    out->assign(bytes_.begin() + static_cast<long>(pos_), bytes_.begin() + static_cast<long>(pos_ + count));
    pos_ += count;
    return true;
  }
  size_t pos() const { return pos_; }
  size_t left() const { return end_ - pos_; }

 private:
  bool Fail() {
    failed_ = true;
    return false;
  }
  const std::vector<uint8_t>& bytes_;
  size_t pos_, end_;
  bool failed_ = false;
};

// Declared ahead because the two decoders call each other: a group's members are framed records,
// and the body of a framed record is a control again.
bool DecodeControl(const std::vector<uint8_t>& body, int32_t type, ControlRecord* control,
                   int depth);

// `count` framed control records from the span into *controls; a record whose body the
// structured form would not write back is kept raw.
bool DecodeFramed(Span* in, int32_t count, std::vector<ControlRecord>* controls, int depth) {
  // A framed record takes at least 8 bytes, its type and its length, so 20 bytes left allow a
  // count of at most 2. This stops a huge count before the loop starts.
  if (count < 0 || static_cast<size_t>(count) > in->left() / 8) return false;
  for (int32_t i = 0; i < count; ++i) {
    int32_t type, length;
    if (!in->Int(&type) || !in->Int(&length) || length < 0 ||
        static_cast<size_t>(length) > in->left())
      return false;
    std::vector<uint8_t> body;
    in->Bytes(static_cast<size_t>(length), &body);
    ControlRecord control;
    // A body that fails loses only its own structure: the half-filled control is replaced by a raw
    // one, and reading goes on behind it because the span has already moved past the body. A bad
    // count or length, by contrast, fails the whole list.
    if (!DecodeControl(body, type, &control, depth)) {
      control = ControlRecord();
      control.type = type;
      control.raw = true;
      control.data = std::move(body);
    }
    controls->push_back(std::move(control));
  }
  return true;
}

// The structured form of a control body, when the body is exactly what it writes.
bool DecodeControl(const std::vector<uint8_t>& body, int32_t type, ControlRecord* control,
                   int depth) {
  Span in(body, 0, body.size());
  control->type = type;
  if (!in.Int(&control->id) || !in.Int(&control->left) || !in.Int(&control->top) ||
      !in.Int(&control->right) || !in.Int(&control->bottom) || !in.Int(&control->flags) ||
      !in.Int(&control->align) || !in.Int(&control->font) || !in.Text(&control->text) ||
      !in.Text(&control->tooltip))
    return false;
  // A type without a row skips this part, and what follows the common record lands in data below.
  if (const ControlStatementForm* form = FindControlStatement(type)) {
    for (const ControlFieldForm& fieldForm : form->fields) {
      ControlFieldValue field;
      field.kind = fieldForm.kind;
      bool ok = true;
      if (field.kind == ControlFieldValue::Kind::Text) {
        ok = in.Text(&field.text);
      } else if (field.kind == ControlFieldValue::Kind::Byte) {
        ok = in.Byte(&field.integer);
      } else {
        int32_t bits;
        ok = in.Int(&bits);
        field.integer = bits;
        // Int and Float are both read as 32 bits and fill both members of the value; the kind
        // decides later which one is used.
        std::memcpy(&field.real, &bits, sizeof bits);
        // A NaN whose payload its printed form ("nan") does not carry back stays in a raw
        // record, so that the dump compiles to the same bytes.
        if (field.kind == ControlFieldValue::Kind::Float && !PrintsBack(field.real)) return false;
      }
      if (!ok) return false;
      control->fields.push_back(std::move(field));
    }
    if (form->members) {
      int32_t count;
      // At the depth limit the group is refused and so ends up raw. With the dialog's own controls
      // at depth 0, groups at depths 0 to 63 are opened and one at 64 is not.
      if (depth >= kMaxMemberDepth || !in.Int(&count) ||
          !DecodeFramed(&in, count, &control->members, depth + 1))
        return false;
    }
    if (form->tabs) {
      int32_t count;
      // Even a nameless tab without controls takes two counts, 8 bytes, hence the same bound as
      // for framed records.
      if (depth >= kMaxMemberDepth || !in.Int(&count) || count < 0 ||
          static_cast<size_t>(count) > in.left() / 8)
        return false;
      for (int32_t t = 0; t < count; ++t) {
        TabRecord tab;
        int32_t controls;
        if (!in.Text(&tab.name) || !in.Int(&controls) ||
            !DecodeFramed(&in, controls, &tab.controls, depth + 1))
          return false;
        control->tabs.push_back(std::move(tab));
      }
    }
    if (form->items) {
      int32_t count;
      // Each item takes at least 8 bytes: a count the body cannot hold is no item list.
      if (!in.Int(&count) || count < 0 || static_cast<size_t>(count) > in.left() / 8) return false;
      for (int32_t i = 0; i < count; ++i) {
        ControlRecord::Item item;
        if (!in.Int(&item.number) || !in.Text(&item.text)) return false;
        control->items.push_back(std::move(item));
      }
    }
  }
  // The rest is kept, so no byte is dropped. For a type 16 body of 44 bytes with empty texts, the
  // common record takes 40 (8 numbers and 2 counts) and 4 go to data.
  in.Bytes(in.left(), &control->data);
  return EncodeControlBody(*control) == body;
}

// The structured form of a dialog record, when the span is exactly what it writes.
bool DecodeDialog(const std::vector<uint8_t>& file, size_t begin, size_t end, DialogRecord* dialog) {
  Span in(file, begin, end);
  int32_t headerLength, count;
  if (!in.Int(&headerLength) || !in.Int(&dialog->x) || !in.Int(&dialog->y) ||
      !in.Int(&dialog->width) || !in.Int(&dialog->height) || !in.Int(&dialog->minWidth) ||
      !in.Int(&dialog->minHeight) || !in.Int(&dialog->flags))
    return false;
  // The caption count and the caption read as a text.
  if (!in.Text(&dialog->caption)) return false;
  if (!in.Int(&count) || !DecodeFramed(&in, count, &dialog->controls, 0)) return false;
  // Bytes after the last control have no place in the model, so they make the whole dialog raw.
  if (in.left() != 0) return false;
  // headerLength is read but not tested by itself. The encoder computes the true length, so a
  // header that states another one fails this comparison.
  std::vector<uint8_t> span(file.begin() + static_cast<long>(begin), file.begin() + static_cast<long>(end));
  return EncodeDialog(*dialog) == span;
}

}  // namespace

// The type decides which lists follow the fields: members, tabs or items of a control whose family
// lacks the flag are not written. The fields go out as they stand in the vector, so it must hold
// them in the row's order.
std::vector<uint8_t> EncodeControlBody(const ControlRecord& control) {
  std::vector<uint8_t> body;
  if (control.raw) return control.data;
  for (int32_t v : {control.id, control.left, control.top, control.right, control.bottom,
                    control.flags, control.align, control.font})
    AppendI32(&body, v);
  AppendI32(&body, control.textLengthOverride.value_or(TextCount(control.text)));
  AppendText(&body, control.text);
  AppendI32(&body, control.tooltipLengthOverride.value_or(TextCount(control.tooltip)));
  AppendText(&body, control.tooltip);
  for (const ControlFieldValue& field : control.fields) AppendField(&body, field);
  const ControlStatementForm* form = FindControlStatement(control.type);
  if (form && form->members) {
    AppendI32(&body, control.memberCountOverride.value_or(static_cast<int32_t>(control.members.size())));
    for (const ControlRecord& member : control.members) AppendFramed(&body, member);
  }
  if (form && form->tabs) {
    AppendI32(&body, control.tabCountOverride.value_or(static_cast<int32_t>(control.tabs.size())));
    for (const TabRecord& tab : control.tabs) {
      AppendI32(&body, TextCount(tab.name));
      AppendText(&body, tab.name);
      AppendI32(&body, tab.controlCountOverride.value_or(static_cast<int32_t>(tab.controls.size())));
      for (const ControlRecord& attached : tab.controls) AppendFramed(&body, attached);
    }
  }
  if (form && form->items) {
    AppendI32(&body, static_cast<int32_t>(control.items.size()));
    for (const ControlRecord::Item& item : control.items) {
      AppendI32(&body, item.number);
      AppendI32(&body, TextCount(item.text));
      AppendText(&body, item.text);
    }
  }
  body.insert(body.end(), control.data.begin(), control.data.end());
  return body;
}

std::vector<uint8_t> EncodeDialog(const DialogRecord& dialog) {
  if (dialog.raw) return dialog.bytes;
  std::vector<uint8_t> out;
  const int32_t captionCount = TextCount(dialog.caption);
  // From x through the control count: 8 fields, the caption, the count.
  const int32_t headerLength = 36 + 2 * captionCount;
  // The length leaves out its own 4 bytes. The caption "OK" counts 3 units with its terminator,
  // which gives 36 + 6 = 42.
  AppendI32(&out, dialog.headerLengthOverride.value_or(headerLength));
  for (int32_t v : {dialog.x, dialog.y, dialog.width, dialog.height, dialog.minWidth,
                    dialog.minHeight, dialog.flags})
    AppendI32(&out, v);
  AppendI32(&out, dialog.captionLengthOverride.value_or(captionCount));
  AppendText(&out, dialog.caption);
  AppendI32(&out, dialog.countOverride.value_or(static_cast<int32_t>(dialog.controls.size())));
  for (const ControlRecord& control : dialog.controls) AppendFramed(&out, control);
  return out;
}

bool AppendDialogRecords(const std::map<int32_t, DialogRecord>& dialogs,
                         std::vector<uint8_t>* file, std::string* error) {
  return AppendRecordTable(dialogs, EncodeDialog, "dialog file", file, error);
}

void DecodeDialogRecords(const std::vector<uint8_t>& file,
                         std::map<int32_t, DialogRecord>* dialogs,
                         std::vector<std::string>* problems) {
  for (const RecordSpan& span : ReadRecordTable(file, "dialog", problems)) {
    DialogRecord dialog;
    if (!DecodeDialog(file, span.begin, span.end, &dialog)) {
      // A failed decode may have filled part of the dialog, so it is reset before the whole span,
      // header length included, is stored.
      dialog = DialogRecord();
      dialog.raw = true;
      dialog.bytes.assign(file.begin() + static_cast<long>(span.begin),
                          file.begin() + static_cast<long>(span.end));
    }
    (*dialogs)[span.number] = std::move(dialog);
  }
}

}  // namespace zar::rc
