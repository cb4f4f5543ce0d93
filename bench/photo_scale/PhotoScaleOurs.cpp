// One run of the app's photo scaler on one file, as the bench's timed subject: a process of its own, so its
// wall time and peak memory are measured the same way as the peers'.
#include "app/ImageScaler.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: photo_scale_ours <photo.jpg>  (rewritten in place)\n";
        return 2;
    }
    try {
        const ImageScaleResult result = ImageScaler().ScaleAndRotate(argv[1]);
        return result.Succeeded ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "photo_scale_ours: " << error.what() << '\n';
        return 1;
    }
}
