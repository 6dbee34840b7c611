#pragma once

#include <SDL.h>

struct ImGuiContext;

namespace Platform
{
    // Dear ImGui over the game, on the SDL renderer. While the debug GUI is open it is fed the
    // window's events and draws the debug windows at the end of each frame.
    class ImGuiLayer
    {
    public:
        ImGuiLayer(SDL_Window* window, SDL_Renderer* renderer);
        ~ImGuiLayer();
        ImGuiLayer(const ImGuiLayer&) = delete;
        ImGuiLayer& operator=(const ImGuiLayer&) = delete;

        // Hands an event to the GUI; true when the GUI takes it (the game should not see it).
        bool ProcessEvent(const SDL_Event& event);
        // Draws the open debug GUI over whatever the renderer holds; nothing when it is closed.
        // Returns whether anything was drawn.
        bool Render();

    private:
        ImGuiContext* _context;
    };
}
