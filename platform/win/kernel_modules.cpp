// Modules: the executable's path and instance, dynamic libraries through dlopen.
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/win/codepage.h"
#include "platform/win/kernel.h"
#include "platform/win/kernel_internal.h"

namespace zar::win::kernel {
namespace {

// Turns library names into module handles and back: loading, lookup, symbol search, file names and
// release. The exported functions convert the name and pass it to Load or Find, which run under
// one mutex and share a handle table. A shared library has one entry per dlopen handle, while a
// data file gets a new entry with no dl handle at each load. The executable's entry goes in when
// the table is first used. LoadLibrary counts and dlopen references move together, so one
// FreeLibrary call gives back one of each.
struct ModuleObject {
  void* dl = nullptr;       // null for the data-file kind
  std::string path;         // data files: the absolute path
  unsigned loads = 0;       // LoadLibrary references not yet freed; each holds one dlopen reference
  bool pinned = false;      // the executable, or found by GetModuleHandle: never unloaded
  bool executable = false;
};

struct Modules {
  std::mutex mutex;  // serialises loading and freeing
  HandleTable<ModuleObject> table{handle_tag::kModule};
  // Written once, in the constructor, so ApplicationInstance can read it without taking the mutex.
  uintptr_t executable = 0;
  Modules() {
    auto exe = std::make_shared<ModuleObject>();
    // A null name gives the handle of the main program, so dlsym on it searches the program and
    // the libraries loaded with it.
    exe->dl = ::dlopen(nullptr, RTLD_NOW);
    exe->pinned = true;
    exe->executable = true;
    executable = table.Add(std::move(exe));  // the first value of the table: always the same
  }
};

// Allocated on first use and not destroyed, so module handles still work while static destructors
// run at exit. The local static makes the first construction happen once even when threads race to
// it.
Modules& TheModules() {
  static auto* modules = new Modules;
  return *modules;
}

// readlink adds no terminator and cuts a long path silently, so a result that fills the buffer
// counts as cut. A 255-byte path fits the first buffer; a 256-byte one is read again with 512.
// Failure gives an empty string, which the callers answer through FailErrno.
std::string ExecutablePath() {
  std::string path(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink("/proc/self/exe", &path[0], path.size());
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < path.size()) {
      path.resize(static_cast<size_t>(n));
      return path;
    }
    path.resize(path.size() * 2);
  }
}

// Falls back to the path as given when it cannot be resolved. With a null buffer realpath
// allocates the result itself, hence the free.
std::string RealPath(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return path;
  std::string out(resolved);
  std::free(resolved);
  return out;
}

// The file name of a module, empty (with the last error set) for a bad handle.
bool ModulePath(HMODULE module, std::string* out) {
  if (!module) {
    *out = ExecutablePath();
    return true;
  }
  auto object = TheModules().table.Get(module);
  if (!object) return Fail(ERROR_INVALID_HANDLE, false);
  // Tested before dl, because the executable's entry has a dl handle too, but the loader records
  // no name for the main program.
  if (object->executable) {
    *out = ExecutablePath();
    return true;
  }
  if (!object->dl) {
    *out = object->path;
    return true;
  }
  link_map* map = nullptr;
  if (::dlinfo(object->dl, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name ||
      !map->l_name[0]) {
    *out = ExecutablePath();
    return true;
  }
  *out = RealPath(map->l_name);
  return true;
}

// Sizes are in units and include the terminator. With size 5, a 4-unit text is copied whole and
// returns 4; a 7-unit text becomes its first 4 units plus the terminator and returns 5. A return
// equal to size therefore happens only when the text was cut.
template <typename Unit, typename Source>
DWORD CopyTruncated(const Source* text, size_t length, Unit* buffer, DWORD size) {
  if (size == 0) return Fail(ERROR_INSUFFICIENT_BUFFER, static_cast<DWORD>(0));
  if (!buffer) return Fail(ERROR_INVALID_PARAMETER, static_cast<DWORD>(0));
  const size_t count = length < size ? length : size - 1;
  for (size_t i = 0; i < count; ++i) buffer[i] = static_cast<Unit>(text[i]);
  buffer[count] = 0;
  if (length < size) {
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(length);
  }
  SetLastError(ERROR_INSUFFICIENT_BUFFER);  // cut to size - 1 units and terminated
  return size;
}

HMODULE ToModule(uintptr_t value) { return reinterpret_cast<HMODULE>(value); }

HMODULE Load(const std::string& name, DWORD flags) {
  Modules& modules = TheModules();
  std::lock_guard<std::mutex> lock(modules.mutex);
  if (flags & LOAD_LIBRARY_AS_DATAFILE) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the regular-file test
    // below then turns it down.
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Fail(ERROR_MOD_NOT_FOUND, static_cast<HMODULE>(nullptr));
    struct stat st;
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (!regular) return Fail(ERROR_MOD_NOT_FOUND, static_cast<HMODULE>(nullptr));
    // No search for an existing entry here: loading the same data file twice makes two entries,
    // each freed on its own.
    auto object = std::make_shared<ModuleObject>();
    object->path = RealPath(name);
    object->loads = 1;
    const uintptr_t value = modules.table.Add(std::move(object));
    if (!value) return Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<HMODULE>(nullptr));
    return ToModule(value);
  }
  // RTLD_NOW makes unresolved functions fail here rather than at their first call. RTLD_LOCAL
  // keeps the library's symbols out of the search for libraries loaded later.
  void* dl = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) return Fail(ERROR_MOD_NOT_FOUND, static_cast<HMODULE>(nullptr));
  // dlopen returns the same handle for a library that is already loaded, so comparing pointers
  // finds the entry even when another name was used. Two loads leave loads at 2 with two dlopen
  // references, and two FreeLibrary calls undo them.
  auto [value, existing] = modules.table.FindIf([dl](const ModuleObject& m) { return m.dl == dl; });
  if (existing) {
    ++existing->loads;  // the new dlopen reference belongs to this load
    return ToModule(value);
  }
  auto object = std::make_shared<ModuleObject>();
  object->dl = dl;
  object->loads = 1;
  value = modules.table.Add(std::move(object));
  if (!value) {
    ::dlclose(dl);
    return Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<HMODULE>(nullptr));
  }
  return ToModule(value);
}

// Never loads anything: RTLD_NOLOAD succeeds only for a library already in the process, but then
// still adds a reference that must be kept or closed.
HMODULE Find(const std::string& name) {
  Modules& modules = TheModules();
  std::lock_guard<std::mutex> lock(modules.mutex);
  void* dl = ::dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!dl) return Fail(ERROR_MOD_NOT_FOUND, static_cast<HMODULE>(nullptr));
  auto [value, existing] = modules.table.FindIf([dl](const ModuleObject& m) { return m.dl == dl; });
  // A found entry is neither counted nor pinned, so a library that came from LoadLibrary still
  // goes away with its last FreeLibrary.
  if (existing) {
    ::dlclose(dl);  // the entry holds references of its own
    return ToModule(value);
  }
  auto object = std::make_shared<ModuleObject>();
  object->dl = dl;  // keeps the RTLD_NOLOAD reference: the library stays loaded
  object->pinned = true;
  value = modules.table.Add(std::move(object));
  if (!value) {
    ::dlclose(dl);
    return Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<HMODULE>(nullptr));
  }
  return ToModule(value);
}

bool NameFromWide(LPCWSTR name, std::string* out) {
  if (!name || !name[0]) return Fail(ERROR_INVALID_PARAMETER, false);
  return PathFromWide(name, out);
}

bool NameFromNarrow(LPCSTR name, std::string* out) {
  if (!name || !name[0]) return Fail(ERROR_INVALID_PARAMETER, false);
  return PathFromNarrow(name, out);
}

}  // namespace
}  // namespace zar::win::kernel

using namespace zar::win;
using namespace zar::win::kernel;

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
  std::string path;
  if (!ModulePath(module, &path)) return 0;
  if (path.empty()) return FailErrno(static_cast<DWORD>(0));
  return CopyTruncated(path.data(), path.size(), buffer, size);
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  std::string path;
  if (!ModulePath(module, &path)) return 0;
  if (path.empty()) return FailErrno(static_cast<DWORD>(0));
  // Converted before measuring, so size and the returned length count UTF-16 units: an é takes two
  // bytes in path but one unit here.
  const std::u16string wide = Utf8ToUtf16(path);
  return CopyTruncated(wide.data(), wide.size(), buffer, size);
}

HMODULE GetModuleHandleA(LPCSTR name) {
  if (!name) return ApplicationInstance();
  std::string n;
  if (!NameFromNarrow(name, &n)) return nullptr;
  return Find(n);
}

HMODULE GetModuleHandleW(LPCWSTR name) {
  if (!name) return ApplicationInstance();
  std::string n;
  if (!NameFromWide(name, &n)) return nullptr;
  return Find(n);
}

HMODULE LoadLibraryA(LPCSTR name) {
  std::string n;
  if (!NameFromNarrow(name, &n)) return nullptr;
  return Load(n, 0);
}

HMODULE LoadLibraryW(LPCWSTR name) {
  std::string n;
  if (!NameFromWide(name, &n)) return nullptr;
  return Load(n, 0);
}

// Of the flags, Load looks only at LOAD_LIBRARY_AS_DATAFILE; the other bits change nothing.
HMODULE LoadLibraryExW(LPCWSTR name, HANDLE reserved, DWORD flags) {
  if (reserved) return Fail(ERROR_INVALID_PARAMETER, static_cast<HMODULE>(nullptr));
  std::string n;
  if (!NameFromWide(name, &n)) return nullptr;
  return Load(n, flags);
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  auto object = TheModules().table.Get(module ? module : ApplicationInstance());
  if (!object) return Fail(ERROR_INVALID_HANDLE, static_cast<FARPROC>(nullptr));
  // Ordinals are refused: a procName below 65536 is a number, not a pointer to text. This also
  // catches null before dlsym reads it. Data files have no dl handle to search.
  if (IS_INTRESOURCE(procName) || !object->dl)
    return Fail(ERROR_PROC_NOT_FOUND, static_cast<FARPROC>(nullptr));
  void* symbol = ::dlsym(object->dl, procName);
  if (!symbol) return Fail(ERROR_PROC_NOT_FOUND, static_cast<FARPROC>(nullptr));
  return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
  Modules& modules = TheModules();
  std::lock_guard<std::mutex> lock(modules.mutex);
  auto object = modules.table.Get(module);
  if (!object) return Fail(ERROR_INVALID_HANDLE, FALSE);
  // Also keeps the count from wrapping below zero and the pin's own dlopen reference from being
  // closed.
  if (object->loads == 0) return TRUE;  // pinned and not loaded through LoadLibrary: stays
  --object->loads;
  if (object->dl) ::dlclose(object->dl);
  // A pinned entry outlives its loads: found by Find, then loaded and freed once, it is back at 0
  // loads with the pin's reference still held, and its handle stays valid.
  if (object->loads == 0 && !object->pinned) modules.table.Remove(module);
  return TRUE;
}

namespace zar::win {

HINSTANCE ApplicationInstance() { return reinterpret_cast<HINSTANCE>(kernel::TheModules().executable); }

}  // namespace zar::win
