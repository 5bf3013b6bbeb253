// PNG input and output of screen images, and golden-image comparison for tests.
#pragma once

#include <string>

#include "platform/core/CoreInspect.h"

namespace zar::test {

// Writes an image as an 8-bit RGB PNG. False on any failure.
bool SavePng(const core::Image& image, const std::string& path);
// Reads an 8-bit RGB or RGBA PNG into B,G,R,x pixels. False on any failure.
bool LoadPng(const std::string& path, core::Image* image);

// Compares `actual` pixel for pixel with the golden image `goldenDir/name.png`. On a mismatch, or
// when the golden is missing, writes `outputDir/name.actual.png` (and `name.diff.png` for a
// mismatch) and returns what differs; an empty string means equal. A missing golden is a failure,
// never a pass; setting ZAR_UPDATE_GOLDEN=1 writes the golden instead (refresh on purpose only),
// except when the environment variable CI is set (non-empty): then it is refused and reported.
std::string CompareWithGolden(const core::Image& actual, const std::string& goldenDir,
                              const std::string& outputDir, const std::string& name);

}  // namespace zar::test
