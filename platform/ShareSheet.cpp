/*
 * Chooses the share sheet callers get: the installed one, or a clipboard sheet built on first use.
 * The installed pointer is a function-local static, so it is constructed before anyone can use it.
 */
#include "platform/ShareSheet.h"

#include "platform/ClipboardShareSheet.h"

namespace vantor {

namespace {
std::shared_ptr<ShareSheet>& installed() {
    static std::shared_ptr<ShareSheet> sheet;
    return sheet;
}
}  // namespace

ShareSheet::~ShareSheet() = default;

ShareSheet& ShareSheet::current() {
    if (auto& s = installed()) return *s;
    static ClipboardShareSheet fallback;
    return fallback;
}

std::shared_ptr<ShareSheet> ShareSheet::install(std::shared_ptr<ShareSheet> sheet) {
    std::shared_ptr<ShareSheet> previous = std::move(installed());
    installed() = std::move(sheet);
    return previous;
}

}  // namespace vantor
