#include "platform/win/commdlg.h"

#include <deque>
#include <mutex>

#include "platform/win/codepage.h"

namespace {

using zar::commdlg::FileDialogAnswer;
using zar::commdlg::FileDialogRequest;

struct DialogState {
  std::mutex mutex;
  std::deque<FileDialogAnswer> answers;
  bool hasRequest = false;
  FileDialogRequest last;
};

DialogState& State() {
  static DialogState state;
  return state;
}

thread_local DWORD t_lastError = 0;

BOOL Fail(DWORD error) {
  t_lastError = error;
  return FALSE;
}

template <typename Char>
size_t Length(const Char* s) {
  size_t n = 0;
  if (s)
    while (s[n]) ++n;
  return n;
}

std::u16string Text(const WCHAR* s) {
  return s ? std::u16string(reinterpret_cast<const char16_t*>(s), Length(s)) : std::u16string();
}
std::u16string Text(const char* s) { return s ? zar::win::Utf8ToUtf16(s) : std::u16string(); }

// The buffer's text up to its terminator, never past its size.
template <typename Char>
std::u16string BoundedText(const Char* s, DWORD size) {
  if (!s) return std::u16string();
  size_t n = 0;
  while (n < size && s[n]) ++n;
  if constexpr (sizeof(Char) == 1)
    return zar::win::Utf8ToUtf16(s, n);
  else
    return std::u16string(reinterpret_cast<const char16_t*>(s), n);
}

// A filter is pairs of 0-terminated texts ended by an empty text.
template <typename Char>
std::vector<std::u16string> FilterTexts(const Char* filter) {
  std::vector<std::u16string> texts;
  if (!filter) return texts;
  while (*filter) {
    const size_t n = Length(filter);
    texts.push_back(Text(filter));
    filter += n + 1;
  }
  return texts;
}

template <typename Record>
FileDialogRequest Describe(const Record& ofn, bool save, bool wide) {
  FileDialogRequest r;
  r.save = save;
  r.wide = wide;
  r.structSize = ofn.lStructSize;
  r.owner = ofn.hwndOwner;
  r.instance = ofn.hInstance;
  r.filter = FilterTexts(ofn.lpstrFilter);
  r.filterIndex = ofn.nFilterIndex;
  r.customFilter = ofn.lpstrCustomFilter != nullptr;
  r.initialFile = BoundedText(ofn.lpstrFile, ofn.nMaxFile);
  r.maxFile = ofn.nMaxFile;
  r.fileTitle = ofn.lpstrFileTitle != nullptr;
  r.initialDir = Text(ofn.lpstrInitialDir);
  r.title = Text(ofn.lpstrTitle);
  r.flags = ofn.Flags;
  r.hasDefExt = ofn.lpstrDefExt != nullptr;
  r.defExt = Text(ofn.lpstrDefExt);
  r.hook = ofn.lpfnHook != nullptr;
  r.hasTemplateName = ofn.lpTemplateName != nullptr;
  if (ofn.lpTemplateName && !IS_INTRESOURCE(ofn.lpTemplateName))
    r.templateName = Text(ofn.lpTemplateName);
  return r;
}

// Records the request and takes the next answer. False: cancelled (nothing queued, or the
// answer says so).
bool Ask(const FileDialogRequest& request, std::u16string* path) {
  DialogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.last = request;
  s.hasRequest = true;
  if (s.answers.empty()) return false;
  FileDialogAnswer answer = std::move(s.answers.front());
  s.answers.pop_front();
  if (!answer.confirmed) return false;
  *path = std::move(answer.path);
  return true;
}

size_t NameStart(const std::u16string& path) {
  const size_t slash = path.rfind(u'/');
  return slash == std::u16string::npos ? 0 : slash + 1;
}

// The platform's default-extension rule: appended when the file name has no dot at all.
void ApplyDefaultExtension(std::u16string* path, const std::u16string& defExt, bool hasDefExt) {
  if (!hasDefExt || defExt.empty() || path->empty()) return;
  if (path->find(u'.', NameStart(*path)) != std::u16string::npos) return;
  *path += u'.';
  *path += defExt;
}

void SetOffsets(const std::u16string& path, WORD* fileOffset, WORD* fileExtension) {
  const size_t name = NameStart(path);
  const size_t dot = path.rfind(u'.');
  size_t extension;
  if (dot == std::u16string::npos || dot < name)
    extension = path.size();  // no extension: the terminator
  else if (dot + 1 == path.size())
    extension = 0;  // a trailing dot
  else
    extension = dot + 1;
  *fileOffset = static_cast<WORD>(name);
  *fileExtension = static_cast<WORD>(extension);
}

template <typename Record>
bool CheckRecord(const Record& ofn, DWORD version400) {
  if (ofn.lStructSize != sizeof(Record) && ofn.lStructSize != version400)
    return Fail(CDERR_STRUCTSIZE);
  if (!ofn.lpstrFile || ofn.nMaxFile == 0) return Fail(CDERR_INITIALIZATION);
  return true;
}

BOOL RunWide(LPOPENFILENAMEW ofn, bool save) {
  t_lastError = 0;
  if (!ofn) return Fail(CDERR_INITIALIZATION);
  if (!CheckRecord(*ofn, OPENFILENAME_SIZE_VERSION_400W)) return FALSE;
  std::u16string path;
  if (!Ask(Describe(*ofn, save, true), &path)) return FALSE;
  ApplyDefaultExtension(&path, Text(ofn->lpstrDefExt), ofn->lpstrDefExt != nullptr);
  if (path.size() + 1 > ofn->nMaxFile) {
    ofn->lpstrFile[0] = static_cast<WCHAR>(path.size() + 1 > 0xFFFF ? 0xFFFF : path.size() + 1);
    return Fail(FNERR_BUFFERTOOSMALL);
  }
  for (size_t i = 0; i < path.size(); ++i) ofn->lpstrFile[i] = path[i];
  ofn->lpstrFile[path.size()] = 0;
  SetOffsets(path, &ofn->nFileOffset, &ofn->nFileExtension);
  return TRUE;
}

BOOL RunNarrow(LPOPENFILENAMEA ofn, bool save) {
  t_lastError = 0;
  if (!ofn) return Fail(CDERR_INITIALIZATION);
  if (!CheckRecord(*ofn, OPENFILENAME_SIZE_VERSION_400A)) return FALSE;
  std::u16string path;
  if (!Ask(Describe(*ofn, save, false), &path)) return FALSE;
  ApplyDefaultExtension(&path, Text(ofn->lpstrDefExt), ofn->lpstrDefExt != nullptr);
  std::string bytes;
  if (!zar::win::Utf16ToUtf8Strict(reinterpret_cast<const WCHAR*>(path.data()), path.size(),
                                   &bytes))
    return Fail(FNERR_INVALIDFILENAME);
  if (bytes.size() + 1 > ofn->nMaxFile) {
    // The platform stores the size needed in the first two bytes of the buffer.
    const size_t needed = bytes.size() + 1 > 0xFFFF ? 0xFFFF : bytes.size() + 1;
    if (ofn->nMaxFile >= 2) {
      ofn->lpstrFile[0] = static_cast<char>(needed & 0xFF);
      ofn->lpstrFile[1] = static_cast<char>(needed >> 8);
    }
    return Fail(FNERR_BUFFERTOOSMALL);
  }
  bytes.copy(ofn->lpstrFile, bytes.size());
  ofn->lpstrFile[bytes.size()] = 0;
  const size_t slash = bytes.rfind('/');
  const size_t name = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = bytes.rfind('.');
  size_t extension = bytes.size();
  if (dot != std::string::npos && dot >= name) extension = dot + 1 == bytes.size() ? 0 : dot + 1;
  ofn->nFileOffset = static_cast<WORD>(name);
  ofn->nFileExtension = static_cast<WORD>(extension);
  return TRUE;
}

}  // namespace

BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn) { return RunWide(ofn, false); }
BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn) { return RunWide(ofn, true); }
BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn) { return RunNarrow(ofn, false); }
BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn) { return RunNarrow(ofn, true); }
DWORD CommDlgExtendedError() { return t_lastError; }

namespace zar::commdlg {

void PushFileDialogAnswer(const FileDialogAnswer& answer) {
  DialogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.answers.push_back(answer);
}

void ClearFileDialogAnswers() {
  DialogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.answers.clear();
}

size_t PendingFileDialogAnswers() {
  DialogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.answers.size();
}

bool LastFileDialogRequest(FileDialogRequest* request) {
  DialogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.hasRequest) return false;
  if (request) *request = s.last;
  return true;
}

void ForgetFileDialogRequests() {
  DialogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.hasRequest = false;
  s.last = FileDialogRequest();
}

}  // namespace zar::commdlg
