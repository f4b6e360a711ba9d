#pragma once

namespace vantor {

// What an advert load asks the advertising package for. The game sends the
// default request: no keywords, no targeting, no test-device list.
struct AdRequest {
    static AdRequest Default() { return {}; }
};

}  // namespace vantor
