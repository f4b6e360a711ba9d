#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vantor {

class FontLibrary;

// Rendered texts, white on transparent, so one texture serves every colour
// (the renderer tints it). Keyed by everything that changes the pixels. A
// text not drawn for kIdleDraws drawn frames is dropped (scores and coin
// counts change all session long, and each value would otherwise stay), and
// the least recently used ones go once the cache holds too many bytes or too
// many texts (a list scrolled through quickly draws many small ones).
class TextCache {
public:
    struct Key {
        std::string text;
        std::string font;
        int pixelSize = 0;
        bool bold = false;
        int wrapWidth = 0;  // pixels; 0: break only at "\n"
        int align = 0;      // 0 left, 1 centre, 2 right, for the lines of a block
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;   // pixels
        int height = 0;
    };

    // A screen draws well under a hundred texts; the count bound leaves room
    // for the fitted sizes of each and the last screens' texts.
    static constexpr std::size_t kMaxTexts = 512;
    TextCache(SDL_Renderer* renderer, FontLibrary& fonts, std::size_t maxBytes = 16u << 20,
              std::size_t maxCount = kMaxTexts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // What is drawn of a text: at most kMaxTextBytes bytes (never cut inside
    // a UTF-8 character) and kMaxTextLines lines, so a damaged or hostile
    // text cannot exhaust the font library's stack or the texture size.
    static constexpr std::size_t kMaxTextBytes = 2048;
    static constexpr std::size_t kMaxTextLines = 48;
    static std::string bounded(std::string_view text);

    // Renders on a miss; null when the text can't be rendered (logged once).
    const Entry* get(const Key& key);

    // A text rendered before its first drawing, without a renderer (on
    // another thread while the window opens; the fonts must not be used
    // elsewhere meanwhile). Null surface: it could not be rendered (logged).
    struct Ahead {
        Key key;
        SDL_Surface* surface = nullptr;
    };
    static Ahead renderAhead(FontLibrary& fonts, const Key& key);
    // Hands one over: the first get() of its key only uploads it. What the
    // next drawn frame does not ask for is freed at its end.
    void keepAhead(Ahead text);
    void clear();
    // Ends a drawn frame: drops the texts not drawn in the last kIdleDraws.
    static constexpr std::uint64_t kIdleDraws = 600;  // 10 s at 60 frames a second
    void endDraw();

    std::size_t count() const { return index_.size(); }
    std::size_t bytes() const { return bytes_; }
    std::uint64_t renders() const { return renders_; }  // misses so far
    std::uint64_t aheadUsed() const { return aheadUsed_; }  // of them, texts handed over ahead

private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Node {
        Key key;
        Entry entry;
        std::uint64_t lastDraw = 0;
    };
    void dropOldest();
    SDL_Texture* render(const Key& key, int& width, int& height);
    static SDL_Surface* renderSurface(FontLibrary& fonts, const Key& key);
    void freeAhead();
    void evict();

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::size_t maxBytes_;
    std::size_t maxCount_;
    std::size_t bytes_ = 0;
    std::uint64_t renders_ = 0;
    std::uint64_t aheadUsed_ = 0;
    std::uint64_t draw_ = 0;  // drawn frames so far
    std::list<Node> lru_;  // most recent first
    std::unordered_map<Key, std::list<Node>::iterator, KeyHash> index_;
    std::unordered_map<Key, SDL_Surface*, KeyHash> ahead_;
};

}  // namespace vantor
