#pragma once

#include "cards/CardValue.h"
#include "frontend/art/Canvas.h"
#include "frontend/art/Mask.h"
#include "frontend/art/TextRasterizer.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace vantor::slides {

// What the slide pictures are drawn from, shared by the threads that draw
// them: lines of text and the card pictures. Every SDL_ttf call (including
// those of the card faces' own text) happens under one lock, and anything
// handed out stays at its address for the life of this object.
//
// Text lines keep the font's whole line box rather than being trimmed to
// their ink, so lines of a paragraph share one baseline spacing.
class SlideResources {
public:
    SlideResources();
    ~SlideResources();
    SlideResources(const SlideResources&) = delete;
    SlideResources& operator=(const SlideResources&) = delete;

    // One line of text as a coverage mask of the line box: its width is the
    // advance of the text, its height the font's height.
    const art::Mask& line(art::ArtFont font, int pixelSize, const std::string& utf8);
    // Distance between the baselines of two lines.
    int lineSkip(art::ArtFont font, int pixelSize);
    int textWidth(art::ArtFont font, int pixelSize, const std::string& utf8);
    // Breaks text into lines no wider than maxWidth, at spaces and at '\n'.
    std::vector<std::string> wrap(art::ArtFont font, int pixelSize, const std::string& utf8, float maxWidth);

    // The classic face of a card and the first card back, at the generated
    // card size.
    const art::Canvas& face(CardValue card);
    const art::Canvas& back();
    // The fortune wheel and a profile picture, for the about series.
    const art::Canvas& wheel();
    const art::Canvas& avatar(int index);

private:
    void* font(art::ArtFont font, int pixelSize);  // TTF_Font*, null when missing
    int widthLocked(art::ArtFont font, int pixelSize, const std::string& utf8);

    std::mutex mutex_;
    bool ttfReady_ = false;
    std::map<std::pair<int, int>, void*> fonts_;
    std::map<std::tuple<int, int, std::string>, art::Mask> lines_;
    std::map<std::pair<int, int>, std::unique_ptr<art::Canvas>> faces_;
    std::unique_ptr<art::Canvas> back_;
    std::unique_ptr<art::Canvas> wheel_;
    std::map<int, std::unique_ptr<art::Canvas>> avatars_;
    art::TextRasterizer faceText_;
    bool reportedMissing_ = false;
};

}  // namespace vantor::slides
