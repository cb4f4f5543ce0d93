// Test programs that start Qt link this: fontconfig, under Qt's font database, keeps caches that it never frees
// for the life of the process, which LeakSanitizer would report at exit. Nothing of ours is suppressed.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
