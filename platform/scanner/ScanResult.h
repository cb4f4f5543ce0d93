#pragma once

#include "platform/scanner/BarcodeFormat.h"

#include <string>

namespace Platform::Scanner {

// One decoded code.
struct ScanResult {
    std::string Text;
    BarcodeFormat Format = BarcodeFormat::Code128;
};

} // namespace Platform::Scanner
