#include "tools/zarrc/ControlStatements.h"

namespace zar::rc {

const std::vector<ControlStatementSpec>& ControlStatements() {
  using Kind = ControlFieldValue::Kind;
  (void)Kind::Int;
  // One row per control family, with its fields in record order, e.g.
  //   {"SLIDER", 23, {{"MINIMUM", Kind::Float}, {"MAXIMUM", Kind::Float}}},
  static const std::vector<ControlStatementSpec> table = {
      {"PLAIN", 1, {}},
  };
  return table;
}

const ControlStatementSpec* FindControlStatement(const std::string& keyword) {
  for (const ControlStatementSpec& spec : ControlStatements())
    if (keyword == spec.keyword) return &spec;
  return nullptr;
}

const ControlStatementSpec* FindControlStatement(int32_t type) {
  for (const ControlStatementSpec& spec : ControlStatements())
    if (type == spec.type) return &spec;
  return nullptr;
}

}  // namespace zar::rc
