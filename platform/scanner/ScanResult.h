#pragma once

#include "platform/forms/Event.h"
#include "platform/scanner/BarcodeFormat.h"

#include <string>

namespace Platform::Scanner {

// One decoded code; the scanner page's result event carries it.
struct ScanResult : Forms::EventArgs {
    ScanResult() = default;
    ScanResult(std::string text, BarcodeFormat format) : Text(std::move(text)), Format(format) {}

    std::string Text;
    BarcodeFormat Format = BarcodeFormat::Code128;
};

} // namespace Platform::Scanner
