// The lightest program that puts a frame on screen the way the game does:
// SDL's video, a window of the game's size, the software renderer with
// vsync, one cleared and presented frame. bench/frontend_bench.sh times it
// beside the game, so that the game's first frame is also read as a ratio
// to what SDL alone costs on the same machine at the same moment.
//
// Prints "first frame presented ... (realtime N ns)" like the game's
// --benchmark-startup, and exits.
#include <SDL.h>

#include <cstdio>
#include <ctime>

int main(int, char**) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "first_frame_baseline: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1152, 648,
                                          SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "first_frame_baseline: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetRenderDrawColor(renderer, 30, 110, 60, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    std::printf("first frame presented (realtime %lld ns)\n",
                static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
