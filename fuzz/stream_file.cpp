// File streams over a damaged or foreign file: the byte-order marker (and reversed numbers when
// it is missing), typed values, strings and nested chunks; the update type also writes behind
// what it read.
#include <cstdint>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "StreamWalker.h"

namespace {

const std::vector<unsigned short>& FileName() {
  static const std::vector<unsigned short> name = [] {
    static const std::string path = "/tmp/zar-fuzz-stream-" + std::to_string(getpid()) + ".bin";
    std::atexit([] { std::remove(path.c_str()); });
    std::vector<unsigned short> units(path.begin(), path.end());
    units.push_back(0);
    return units;
  }();
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the type; the rest is the file.
  static const EStreamType kTypes[] = {StreamFileRead, StreamFileReadRaw, StreamFileUpdate,
                                       StreamFileUpdateRaw};
  const EStreamType type = kTypes[data[0] % 4];
  {
    ZARStream writer(StreamFileWriteRaw, FileName().data());
    if (size > 1 && !writer.WriteOK(data + 1, static_cast<int>(size - 1)))
      zar::fuzz::Broken("writing the file");
  }
  ZARStream stream(type, FileName().data());
  if (!stream.FileExists()) zar::fuzz::Broken("the file did not open");
  zar::fuzz::StreamWalker(&stream, {}).WalkAll();
  if (type == StreamFileUpdate || type == StreamFileUpdateRaw) {
    const int end = stream.GetFileSize();
    stream.Seek(0, 2);
    if (!stream.WriteInt(0x01020304)) zar::fuzz::Broken("writing behind the data");
    stream.Seek(end, 0);
    int v = 0;
    if (!stream.ReadInt(v) || v != 0x01020304) zar::fuzz::Broken("reading back what was written");
    stream.EmptyFile();
  }
  return 0;
}
