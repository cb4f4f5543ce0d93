// Test programs that start Qt link this: fontconfig, under Qt's font database, keeps caches that it never frees
// for the life of the process, which LeakSanitizer would report at exit; so does libdbus, which Qt's X11
// platform asks for the desktop's settings, unless a program calls dbus_shutdown. Nothing of ours is
// suppressed.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
