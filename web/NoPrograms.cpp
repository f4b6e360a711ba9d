// A page cannot start programs. The desktop's callers (the URL opener, the
// Wi-Fi tool) get the C library's "not supported" and say so in their own
// log lines; the page opens links itself (see WebApp) and never offers the
// Wi-Fi buttons, whose game needs the local network.

#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
    return ENOSYS;
}
