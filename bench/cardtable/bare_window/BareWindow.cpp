// The start-up anchor: the least an SDL program does before its first picture is on screen,
// a window of the given size filled once. It says "presented" on its standard output, then
// waits for its standard input to close.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const int width = argc > 2 ? std::atoi(argv[1]) : 1024;
    const int height = argc > 2 ? std::atoi(argv[2]) : 768;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, width, height, SDL_WINDOW_SHOWN);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface)
        return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0x1e, 0x6b, 0x3c));
    if (SDL_UpdateWindowSurface(window) != 0)
        return 1;
    std::puts("presented");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
