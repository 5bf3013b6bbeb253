// ZARString against std::u16string in the same run: copy, append and compare, at lengths around
// the size classes (8 and 60 in the first pool, 500 in the last, 2000 on the heap).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundation/ZARString.h"

namespace {

std::vector<WCHAR> Units(size_t length, WCHAR first) {
  std::vector<WCHAR> units(length + 1, 0);
  for (size_t i = 0; i < length; ++i) units[i] = static_cast<WCHAR>(first + i % 26);
  return units;
}

std::u16string U16(const std::vector<WCHAR>& units) {
  return std::u16string(units.begin(), units.end() - 1);
}

// A copy of an unchanged text: one atomic increment against a fresh allocation and copy.
void ZARString_Copy(benchmark::State& state) {
  const ZARString source(Units(static_cast<size_t>(state.range(0)), 'a').data());
  for (auto _ : state) {
    ZARString copy(source);
    benchmark::DoNotOptimize(copy);
  }
}
void U16String_Copy(benchmark::State& state) {
  const std::u16string source = U16(Units(static_cast<size_t>(state.range(0)), 'a'));
  for (auto _ : state) {
    std::u16string copy(source);
    benchmark::DoNotOptimize(copy);
  }
}

// A string built one character at a time up to the length, from empty.
void ZARString_AppendChars(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ZARString s;
    for (int i = 0; i < length; ++i) s += static_cast<WCHAR>('a' + i % 26);
    benchmark::DoNotOptimize(s);
  }
}
void U16String_AppendChars(benchmark::State& state) {
  const int length = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::u16string s;
    for (int i = 0; i < length; ++i) s += static_cast<char16_t>('a' + i % 26);
    benchmark::DoNotOptimize(s);
  }
}

// Two texts joined into a new string (a caption and its suffix).
void ZARString_Concat(benchmark::State& state) {
  const ZARString a(Units(static_cast<size_t>(state.range(0)), 'a').data());
  const ZARString b(Units(8, 'A').data());
  for (auto _ : state) {
    ZARString joined = a + b;
    benchmark::DoNotOptimize(joined);
  }
}
void U16String_Concat(benchmark::State& state) {
  const std::u16string a = U16(Units(static_cast<size_t>(state.range(0)), 'a'));
  const std::u16string b = U16(Units(8, 'A'));
  for (auto _ : state) {
    std::u16string joined = a + b;
    benchmark::DoNotOptimize(joined);
  }
}

// Equal texts: the whole length is compared.
void ZARString_Compare(benchmark::State& state) {
  const auto units = Units(static_cast<size_t>(state.range(0)), 'a');
  const ZARString a(units.data()), b(units.data());
  for (auto _ : state) benchmark::DoNotOptimize(a.Compare(b));
}
void U16String_Compare(benchmark::State& state) {
  const auto units = Units(static_cast<size_t>(state.range(0)), 'a');
  const std::u16string a = U16(units), b = U16(units);
  for (auto _ : state) benchmark::DoNotOptimize(a.compare(b));
}

}  // namespace

#define ZAR_LENGTHS Arg(8)->Arg(60)->Arg(500)->Arg(2000)
BENCHMARK(ZARString_Copy)->ZAR_LENGTHS;
BENCHMARK(U16String_Copy)->ZAR_LENGTHS;
BENCHMARK(ZARString_AppendChars)->ZAR_LENGTHS;
BENCHMARK(U16String_AppendChars)->ZAR_LENGTHS;
BENCHMARK(ZARString_Concat)->ZAR_LENGTHS;
BENCHMARK(U16String_Concat)->ZAR_LENGTHS;
BENCHMARK(ZARString_Compare)->ZAR_LENGTHS;
BENCHMARK(U16String_Compare)->ZAR_LENGTHS;

BENCHMARK_MAIN();
