#pragma once

namespace Platform::Scanner {

// The barcode library's format values, so that a caller's "Code 128 (16)" means the same on both sides.
enum class BarcodeFormat : int {
    Aztec = 1 << 0,
    Codabar = 1 << 1,
    Code39 = 1 << 2,
    Code93 = 1 << 3,
    Code128 = 1 << 4,
    DataBar = 1 << 5,
    DataBarExpanded = 1 << 6,
    DataMatrix = 1 << 7,
    EAN8 = 1 << 8,
    EAN13 = 1 << 9,
    ITF = 1 << 10,
    MaxiCode = 1 << 11,
    PDF417 = 1 << 12,
    QRCode = 1 << 13,
    UPCA = 1 << 14,
    UPCE = 1 << 15,
};

} // namespace Platform::Scanner
