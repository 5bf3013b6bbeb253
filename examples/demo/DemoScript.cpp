#include "examples/demo/DemoScript.h"

#include "controls/ZARControl.h"
#include "examples/demo/DemoApplication.h"
#include "examples/demo/DemoDialogs.h"
#include "examples/demo/DemoIds.h"

namespace zar::demo {

namespace {

using Check = std::function<std::string(TDemoApplication&)>;

std::string Expect(bool ok, const std::string& otherwise) { return ok ? "" : otherwise; }

TDemoStep Shot(const std::string& name) {
  return {"screenshot " + name, [name](TDemoPlayer& p) { p.Shot(name); }, nullptr};
}

TDemoStep Wait(uint64_t ms, Check check = nullptr) {
  return {"wait " + std::to_string(ms) + " ms", [ms](TDemoPlayer& p) { p.Wait(ms); }, check};
}

}  // namespace

std::vector<TDemoStep> DemoScript() {
  return {
      {"start", nullptr,
       [](TDemoApplication& app) {
         TDemoMainDialog* main = app.GetMainDialog();
         if (!main || !main->IsWindowVisible()) return std::string("the main dialog is not shown");
         return Expect(main->GetControlCount() > 0, "the main dialog has no controls");
       }},
      Shot("start"),
      Wait(500),
      Shot("main"),
  };
}

}  // namespace zar::demo
