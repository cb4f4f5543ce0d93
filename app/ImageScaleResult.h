#pragma once

// What the photo scaler reports about one rewritten photo.
struct ImageScaleResult {
    bool Succeeded = false;   // the operation ran to its end
    bool IsLandscape = false; // the bitmap as stored, before its orientation is applied, is wider than high
};
