/*
 * Ties one Dear ImGui context to an SDL window and renderer, both of which stay the caller's.
 * ProcessEvent feeds it input and Render runs one whole ImGui frame; both return false at once
 * while DebugGui is closed. The constructor also gives DebugGui a recovery hook that calls into
 * ImGui, and the destructor takes it back before the context goes.
 */
#include "platform/backend/ImGuiLayer.h"

#include "platform/ui/DebugGui.h"

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <imgui_internal.h>

#include <stdexcept>

namespace Platform
{
    ImGuiLayer::ImGuiLayer(SDL_Window* window, SDL_Renderer* renderer) : _context(ImGui::CreateContext())
    {
        ImGuiIO& io = ImGui::GetIO();
        // With null names ImGui neither loads nor saves a settings file and has no default log
        // file.
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        ImGui::StyleColorsDark();
        if (!ImGui_ImplSDL2_InitForSDLRenderer(window) || !ImGui_ImplSDLRenderer_Init(renderer))
        {
            // The destructor does not run for a constructor that throws, so the context is
            // destroyed here.
            ImGui::DestroyContext(_context);
            throw std::runtime_error("Dear ImGui does not start on this renderer");
        }
        // A window that threw leaves its windows, groups and ids open: they are closed, so the
        // next window and the next frame start from the frame's base.
        DebugGui::SetRecovery([] { ImGui::ErrorCheckEndFrameRecover(nullptr); });
    }

    ImGuiLayer::~ImGuiLayer()
    {
        DebugGui::SetRecovery({});
        // The two backends keep their state in the current context, so they shut down before it is
        // destroyed.
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(_context);
    }

    bool ImGuiLayer::ProcessEvent(const SDL_Event& event)
    {
        if (!DebugGui::IsOpen())
        {
            return false;
        }
        ImGui_ImplSDL2_ProcessEvent(&event);
        // NewFrame works out the capture flags, so they reflect the last drawn frame and not yet
        // this event.
        const ImGuiIO& io = ImGui::GetIO();
        switch (event.type)
        {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
        }
    }

    bool ImGuiLayer::Render()
    {
        if (!DebugGui::IsOpen())
        {
            return false;
        }
        // The backends go first: they supply the display size, time and input that ImGui::NewFrame
        // uses.
        ImGui_ImplSDLRenderer_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        DebugGui::DrawWindows();
        ImGui::Render();
        ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
        return true;
    }
}
