/*
 * Holds the one table that ties a control family's script keyword to its type code and the layout
 * of its own fields, with two searches over it. The script parser, the printer and the record
 * encoder and decoder go through these searches, so a row fixes the text form and the byte form
 * together. Changing a row's type code or the order of its fields therefore changes the bytes
 * written.
 */
#include "tools/zarrc/ControlStatements.h"

namespace zar::rc {

// The table is built on the first call and lives until the program ends, so the pointers the
// searches return stay valid. The trailing flags of a row stand in the order members, tabs, items:
// GROUP's single true sets members, and EXPANDABLEICONBUTTON needs false, false, true to set
// items.
const std::vector<ControlStatementForm>& ControlStatements() {
  using Kind = ControlFieldValue::Kind;
  // One row per control family, with its fields in record order, e.g.
  //   {"SLIDER", 23, {{"MINIMUM", Kind::Float}, {"MAXIMUM", Kind::Float}}},
  static const std::vector<ControlStatementForm> table = {
      {"PLAIN", 1, {}},
      {"LABEL", 2, {{"OPACITY", Kind::Float}, {"RED", Kind::Byte}, {"GREEN", Kind::Byte},
                    {"BLUE", Kind::Byte}}},
      {"FRAME", 3, {}},
      {"BUMPFRAME", 4, {}},
      {"VSEPARATOR", 5, {}},
      {"HSEPARATOR", 6, {}},
      {"PICTURE", 7, {{"NUMBER", Kind::Int}}},
      {"TEXTBUTTON", 8, {}},
      {"ICONBUTTON", 10, {{"ICON", Kind::Int}, {"FRAME", Kind::Int}}},
      {"DOUBLEICONBUTTON", 11, {{"ICON", Kind::Int}, {"FRAME", Kind::Int}, {"SECOND", Kind::Int}}},
      {"EXPANDABLEICONBUTTON", 12, {{"ICON", Kind::Int}, {"FRAME", Kind::Int}}, false, false, true},
      {"MENUICONBUTTON", 13, {{"ICON", Kind::Int}, {"FRAME", Kind::Int}, {"MENU", Kind::Int}}},
      {"EXPANDABLEMENUICONBUTTON", 30, {{"ICON", Kind::Int}, {"FRAME", Kind::Int},
                                        {"MENU", Kind::Int}}},
      {"REPEATBUTTON", 14, {}},
      {"CHECKBOX", 15, {}},
      {"RADIOBUTTON", 17, {}},
      {"SLIDER", 23, {{"MINIMUM", Kind::Float}, {"MAXIMUM", Kind::Float},
                      {"LINESTEP", Kind::Float}, {"PAGESTEP", Kind::Float},
                      {"BUDDY1", Kind::Int}, {"BUDDY2", Kind::Int}}},
      {"PICTURESLIDER", 24, {{"MINIMUM", Kind::Float}, {"MAXIMUM", Kind::Float},
                             {"LINESTEP", Kind::Float}, {"PAGESTEP", Kind::Float},
                             {"BUDDY1", Kind::Int}, {"BUDDY2", Kind::Int},
                             {"PICTURE", Kind::Int}}},
      {"VSCROLLBAR", 25, {{"MINIMUM", Kind::Float}, {"MAXIMUM", Kind::Float},
                          {"LINESTEP", Kind::Float}, {"PAGESTEP", Kind::Float}}},
      {"HSCROLLBAR", 26, {{"MINIMUM", Kind::Float}, {"MAXIMUM", Kind::Float},
                          {"LINESTEP", Kind::Float}, {"PAGESTEP", Kind::Float}}},
      {"GROUP", 28, {}, true},
      {"FRAMECHECKBOX", 31, {}},
      {"EDIT", 19, {}},
      {"MULTILINEEDIT", 20, {}},
      {"LISTBOX", 27, {}},
      {"COMBOBOX", 22, {}},
      {"TREELISTBOX", 32, {}},
      {"USERDISPLAY", 18, {}},
      {"PROGRESS", 33, {}},
      {"UPDOWNEDIT", 21, {{"MINIMUM", Kind::Float}, {"MAXIMUM", Kind::Float},
                          {"LINESTEP", Kind::Float}, {"PAGESTEP", Kind::Float},
                          {"BUDDY1", Kind::Int}, {"BUDDY2", Kind::Int}, {"FORMAT", Kind::Text},
                          {"MININCREMENT", Kind::Float}}},
      {"UPDOWNBUTTON", 9, {{"MINIMUM", Kind::Float}, {"MAXIMUM", Kind::Float},
                           {"LINESTEP", Kind::Float}, {"PAGESTEP", Kind::Float},
                           {"BUDDY1", Kind::Int}, {"BUDDY2", Kind::Int}}},
      {"TABS", 29, {{"MODE", Kind::Int}, {"TABWIDTH", Kind::Int}}, false, true},
  };
  return table;
}

// The match is exact and case-sensitive, so "slider" finds nothing. The null result tells the
// parser that a word begins no family statement.
const ControlStatementForm* FindControlStatement(const std::string& keyword) {
  for (const ControlStatementForm& form : ControlStatements())
    if (keyword == form.keyword) return &form;
  return nullptr;
}

// A code without a row is a normal case: 16 gives null, and such a control takes the generic
// CONTROL form. Codes must stay unique, since the first matching row wins.
const ControlStatementForm* FindControlStatement(int32_t type) {
  for (const ControlStatementForm& form : ControlStatements())
    if (type == form.type) return &form;
  return nullptr;
}

}  // namespace zar::rc
