/*
 * Opens libcurl at run time and fills a table of function pointers from it. The first call to get
 * does the loading and keeps either the finished table or the reason for failure, and later calls
 * only read that result.
 */
#include "engine/CurlLibrary.h"

#include "engine/SharedLibrary.h"

#include <mutex>

namespace vantor {

namespace {
// The run-time name of the library the program was built against.
constexpr const char* kLibraryFile = "libcurl.so.4";
}  // namespace

const CurlLibrary* CurlLibrary::get(std::string& problem) {
    static std::once_flag once;
    static CurlLibrary* library = nullptr;
    static std::string failure;
    // Threads that arrive during the first load wait here until it ends, so the statics are
    // complete when read below.
    std::call_once(once, [] {
        auto* candidate = new CurlLibrary();
        if (candidate->load(kLibraryFile, failure))
            library = candidate;  // kept for the life of the process, like the library itself
        else
            delete candidate;
    });
    // The caller's string is written only on failure; a failed load is not tried again.
    if (!library) problem = failure;
    return library;
}

bool CurlLibrary::load(const char* file, std::string& problem) {
    SharedLibrary lib;
    if (!lib.open(file, problem)) return false;
    // The chain stops at the first symbol that does not bind, leaving the later pointers null; get
    // then deletes the half-filled table.
    const bool ok = lib.bind("curl_global_init", globalInit, problem) &&
                    lib.bind("curl_global_cleanup", globalCleanup, problem) &&
                    lib.bind("curl_easy_init", easyInit, problem) &&
                    lib.bind("curl_easy_cleanup", easyCleanup, problem) &&
                    lib.bind("curl_easy_setopt", easySetopt, problem) &&
                    lib.bind("curl_easy_getinfo", easyGetinfo, problem) &&
                    lib.bind("curl_easy_strerror", easyStrerror, problem) &&
                    lib.bind("curl_multi_init", multiInit, problem) &&
                    lib.bind("curl_multi_cleanup", multiCleanup, problem) &&
                    lib.bind("curl_multi_add_handle", multiAddHandle, problem) &&
                    lib.bind("curl_multi_remove_handle", multiRemoveHandle, problem) &&
                    lib.bind("curl_multi_perform", multiPerform, problem) &&
                    lib.bind("curl_multi_info_read", multiInfoRead, problem) &&
                    lib.bind("curl_multi_poll", multiPoll, problem) &&
                    lib.bind("curl_multi_wakeup", multiWakeup, problem);
    return ok;
}

}  // namespace vantor
