#include "controls/ZARControlFactory.h"

ZARControlFactory& ZARControlFactory::Get() {
  // Filled once, on the user-interface thread's first load; static initialisation is
  // thread-safe, so a second thread would wait for it.
  static ZARControlFactory& table = [] () -> ZARControlFactory& {
    static ZARControlFactory factory;
    ZARJoinAllControlFamilies(factory);
    return factory;
  }();
  return table;
}

void ZARControlFactory::Register(int typeCode, ZARControlCreator creator) {
  if (creator) m_creators[typeCode] = creator;
}

ZARControlCreator ZARControlFactory::Find(int typeCode) const {
  auto it = m_creators.find(typeCode);
  return it == m_creators.end() ? nullptr : it->second;
}

ZARControl* ZARControlFactory::Create(int typeCode, ZARDialog* dialog, FILE* file) const {
  ZARControlCreator creator = Find(typeCode);
  return creator ? creator(dialog, file) : nullptr;
}
