#pragma once

#include <curl/curl.h>

#include <string>

namespace vantor {

// libcurl, opened the first time the game makes a web request rather than
// when the program starts: the library and its TLS, Kerberos and LDAP chain
// cost start-up time, and the first frame needs none of them.
class CurlLibrary {
public:
    // The loaded library, or null (with the reason in problem) when it cannot
    // be opened. Opened once per process; later calls return the same answer.
    static const CurlLibrary* get(std::string& problem);

    CURLcode (*globalInit)(long flags) = nullptr;
    void (*globalCleanup)() = nullptr;
    CURL* (*easyInit)() = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    CURLM* (*multiInit)() = nullptr;
    CURLMcode (*multiCleanup)(CURLM*) = nullptr;
    CURLMcode (*multiAddHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiRemoveHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiPerform)(CURLM*, int*) = nullptr;
    CURLMsg* (*multiInfoRead)(CURLM*, int*) = nullptr;
    CURLMcode (*multiPoll)(CURLM*, struct curl_waitfd*, unsigned int, int, int*) = nullptr;
    CURLMcode (*multiWakeup)(CURLM*) = nullptr;

private:
    CurlLibrary() = default;
    bool load(const char* file, std::string& problem);
};

}  // namespace vantor
