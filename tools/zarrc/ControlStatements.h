// The statements of control records in a dialog, one per control family. Each begins with the
// common control record (identifier and rectangle, then FLAGS, ALIGN, FONT, TEXT, TOOLTIP) and
// continues with the family's own fields, each written as its name and value, in the order the
// family's record stores them (integers, bytes, decimal numbers, texts); a family that holds
// other controls continues with their statements in braces. A family joins by adding one row to the table in
// ControlStatements.cpp: its keyword, its type code and its fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/zarrc/DialogModel.h"

namespace zar::rc {

struct ControlFieldForm {
  const char* name;  // the script's word for the field, upper case
  ControlFieldValue::Kind kind;
};

struct ControlStatementForm {
  const char* keyword;
  int32_t type;
  std::vector<ControlFieldForm> fields;
  // The record continues with a count and that many control records (written in braces after
  // the statement).
  bool members = false;
  // The record continues with a count of tabs, each a name, a count and that many control
  // records (written as TAB "name" { … } in braces after the statement).
  bool tabs = false;
  // The record continues with a count and that many items, each a number and a text (written
  // as ITEM number "text" after the fields, one per item).
  bool items = false;
};

// The family statements; the generic CONTROL statement (any type, no fields) is not in it.
const std::vector<ControlStatementForm>& ControlStatements();
const ControlStatementForm* FindControlStatement(const std::string& keyword);
const ControlStatementForm* FindControlStatement(int32_t type);

}  // namespace zar::rc
