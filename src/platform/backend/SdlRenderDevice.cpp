/*
 * Draws triangles given in design units through SDL's geometry calls and keeps one SDL texture per
 * engine texture id. A frame opens with BeginFrame, or with BeginCoveredFrame when the caller
 * paints the whole design space itself; SetClip and DrawTriangles follow, and EndFrame serves a
 * pending capture. The letterbox measured at the start of the frame feeds the clip, the vertex
 * positions and the texture scale alike. DrawTriangles gets its texture from Prepare, which
 * uploads again only when the kept one is stale. Presenting is left to the caller.
 */
#include "platform/backend/SdlRenderDevice.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Platform
{
    namespace
    {
        SDL_Color ToSdl(Color32 c)
        {
            return {c.r, c.g, c.b, c.a};
        }

        // Half the cross product of two edges, made absolute so that winding does not matter:
        // (0,0), (4,0), (0,3) gives |4 * 3 - 0 * 0| / 2 = 6.
        float TriangleArea(Vector2 a, Vector2 b, Vector2 c)
        {
            return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
        }
    }

    // The renderer is borrowed: the destructor frees the textures but not the renderer. SDL frees
    // a renderer's textures along with it, so the device has to be destroyed first.
    SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : _renderer(renderer)
    {
        if (!renderer)
        {
            throw std::invalid_argument("SdlRenderDevice needs a renderer");
        }
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(_renderer, &w, &h);
        _screen = Letterbox::Fit(w, h);
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(_renderer, &info) == 0 && std::string_view(info.name) == "software")
        {
            _snap = true;
        }
    }

    SdlRenderDevice::~SdlRenderDevice()
    {
        for (auto& [id, upload] : _textures)
        {
            SDL_DestroyTexture(upload.Handle);
        }
    }

    void SdlRenderDevice::UpdateScreen()
    {
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(_renderer, &w, &h);
        _screen = Letterbox::Fit(w, h);
    }

    void SdlRenderDevice::StartFrame()
    {
        UpdateScreen();
        // Textures that died are swept every 120th frame, so their uploads can outlive them by
        // that long.
        if (++_frames % 120 == 0)
        {
            DropExpired();
        }
        // The background fill in BeginFrame obeys both the clip and the blend mode, so a leftover
        // clip would cut it short.
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    }

    // The whole output is cleared in the bar colour and the design area filled over it, which
    // leaves the bars as what the fill does not reach.
    void SdlRenderDevice::BeginFrame(Color clear)
    {
        StartFrame();
        const Color32 bars = _bars.ToColor32();
        SDL_SetRenderDrawColor(_renderer, bars.r, bars.g, bars.b, 255);
        SDL_RenderClear(_renderer);
        const Color32 c = clear.ToColor32();
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, 255);
        const Rect v = _screen.Viewport();
        const SDL_FRect area{v.x, v.y, v.width, v.height};
        SDL_RenderFillRectF(_renderer, &area);
        SetClip(std::nullopt);
    }

    // On true the design area still holds whatever was there before, so the caller must paint
    // every pixel of it. On false no frame has been started and the caller has to use BeginFrame.
    bool SdlRenderDevice::BeginCoveredFrame()
    {
        UpdateScreen();
        // Only a design space on whole pixels is covered whole by what covers it.
        const Rect v = _screen.Viewport();
        // With a viewport starting at x = 10.5, for instance, the edge column would be only half
        // covered and old pixels could show in it.
        if (v.x != std::floor(v.x) || v.y != std::floor(v.y) || v.width != std::floor(v.width) ||
            v.height != std::floor(v.height))
        {
            return false;
        }
        StartFrame();
        // The clear is needed only where bars exist; a viewport filling the window skips it.
        if (v.x > 0 || v.y > 0 || v.width < static_cast<float>(_screen.WindowWidth) ||
            v.height < static_cast<float>(_screen.WindowHeight))
        {
            const Color32 bars = _bars.ToColor32();
            SDL_SetRenderDrawColor(_renderer, bars.r, bars.g, bars.b, 255);
            SDL_RenderClear(_renderer);
        }
        SetClip(std::nullopt);
        return true;
    }

    // The clip is the given area cut to the viewport, so drawing never reaches the bars; without
    // an area it is the viewport itself. Design y grows upwards and window y downwards, hence yMax
    // for the top edge.
    void SdlRenderDevice::SetClip(const std::optional<Rect>& area)
    {
        const Rect v = _screen.Viewport();
        float x0 = v.xMin();
        float y0 = v.yMin();
        float x1 = v.xMax();
        float y1 = v.yMax();
        if (area)
        {
            const Vector2 topLeft = _screen.DesignToWindow({area->xMin(), area->yMax()});
            const Vector2 bottomRight = _screen.DesignToWindow({area->xMax(), area->yMin()});
            x0 = std::max(x0, topLeft.x);
            y0 = std::max(y0, topLeft.y);
            x1 = std::min(x1, bottomRight.x);
            y1 = std::min(y1, bottomRight.y);
        }
        // Edges are widened outwards to whole pixels: 10.4 to 20.2 becomes x = 10 with width 21 -
        // 10 = 11. An area outside the viewport would give a negative size, which is raised to 0.
        const SDL_Rect clip{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                            std::max(0, static_cast<int>(std::ceil(x1) - std::floor(x0))),
                            std::max(0, static_cast<int>(std::ceil(y1) - std::floor(y0)))};
        SDL_RenderSetClipRect(_renderer, &clip);
    }

    // Returns a texture the cache owns, or null when there are no pixels or SDL can't create one.
    // Resolution only grows: a texture uploaded at scale 2 also serves draws that want 1.
    SDL_Texture* SdlRenderDevice::Prepare(const Texture& texture, float wantedScale)
    {
        // A first request adds an entry here with a null Handle, which counts as stale below.
        Upload& upload = _textures[texture.Id()];
        const float scale = texture.IsPainted() ? Texture::ResolutionFor(wantedScale) : 1.0f;
        const bool stale = !upload.Handle || upload.Version != texture.Version() || scale > upload.Scale;
        if (!stale)
        {
            return upload.Handle;
        }
        // A changed version keeps the larger scale: uploaded at 2 and now wanted at 1, it is
        // painted at 2, so the next large draw need not paint again.
        const float paintScale = texture.IsPainted() ? std::max(scale, upload.Scale) : 1.0f;
        // A pixel texture (the glyph atlas) is uploaded from where its pixels are, not from a copy.
        PixelImage painted;
        if (texture.IsPainted())
        {
            painted = texture.Paint(paintScale);
        }
        const PixelImage& pixels = texture.IsPainted() ? painted : texture.Pixels();
        if (pixels.Empty())
        {
            return nullptr;
        }
        int uploadedWidth = 0;
        int uploadedHeight = 0;
        // SDL can't resize a texture, so one of another size is dropped and created anew below.
        if (upload.Handle && (SDL_QueryTexture(upload.Handle, nullptr, nullptr, &uploadedWidth, &uploadedHeight) != 0 ||
                              uploadedWidth != pixels.Width() || uploadedHeight != pixels.Height()))
        {
            SDL_DestroyTexture(upload.Handle);
            upload.Handle = nullptr;
        }
        // New pixels of the same size (a glyph atlas with new characters) go into the texture
        // there is, instead of a new one made while the old one is freed.
        if (!upload.Handle)
        {
            upload.Handle = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                              pixels.Width(), pixels.Height());
        }
        if (!upload.Handle)
        {
            Log::Error("Can't create texture " + texture.Name() + ": " + SDL_GetError());
            // The erase ends the life of what upload refers to, so nothing may touch it
            // afterwards. The next draw starts over with a new entry.
            _textures.erase(texture.Id());
            return nullptr;
        }
        SDL_UpdateTexture(upload.Handle, nullptr, pixels.Data(), pixels.Width() * 4);
        SDL_SetTextureBlendMode(upload.Handle, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(upload.Handle, SDL_ScaleModeLinear);
        // The weak pointer lets the texture die while its upload is cached. A texture not held by
        // a shared_ptr would look expired at once and be swept.
        upload.Owner = texture.weak_from_this();
        upload.Version = texture.Version();
        upload.Scale = paintScale;
        return upload.Handle;
    }

    void SdlRenderDevice::DropExpired()
    {
        for (auto it = _textures.begin(); it != _textures.end();)
        {
            if (it->second.Owner.expired())
            {
                SDL_DestroyTexture(it->second.Handle);
                it = _textures.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }

    float SdlRenderDevice::UploadedScale(const Texture& texture) const
    {
        const auto it = _textures.find(texture.Id());
        return it == _textures.end() ? 0.0f : it->second.Scale;
    }

    // The vertices are split into position, uv and colour arrays, which are members so that their
    // memory is reused from call to call.
    void SdlRenderDevice::DrawTriangles(const Texture* texture, const RenderVertex* vertices, int vertexCount,
                                        const int* indices, int indexCount)
    {
        if (vertexCount <= 0 || indexCount < 3)
        {
            return;
        }
        _xy.resize(static_cast<std::size_t>(vertexCount) * 2);
        _uv.resize(static_cast<std::size_t>(vertexCount) * 2);
        _colors.resize(static_cast<std::size_t>(vertexCount));
        for (int i = 0; i < vertexCount; ++i)
        {
            const Vector2 p = _screen.DesignToWindow(vertices[i].Position);
            // A corner shared by two triangles rounds to the same pixel in both, so their common
            // edge stays common.
            _xy[2 * i] = _snap ? std::round(p.x) : p.x;
            _xy[2 * i + 1] = _snap ? std::round(p.y) : p.y;
            _uv[2 * i] = vertices[i].Uv.x;
            _uv[2 * i + 1] = vertices[i].Uv.y;
            _colors[i] = ToSdl(vertices[i].Tint);
        }
        SDL_Texture* handle = nullptr;
        if (texture)
        {
            // How many window pixels one texture unit covers, judged by the first triangle.
            const RenderVertex& a = vertices[indices[0]];
            const RenderVertex& b = vertices[indices[1]];
            const RenderVertex& c = vertices[indices[2]];
            const float uvArea = TriangleArea(a.Uv, b.Uv, c.Uv) * texture->Width() * texture->Height();
            const float screenArea = TriangleArea(a.Position, b.Position, c.Position) * _screen.Scale * _screen.Scale;
            // The root turns a ratio of areas into one of lengths. Half of a 64x64 texture is 2048
            // texels; shown on half of a 32x32 design square at Scale 4 it covers 512 * 16 = 8192
            // pixels, so 2 is wanted. When the uvs span no area, the screen's scale stands in and
            // the division by zero is avoided.
            const float wanted = uvArea > 1e-6f ? std::sqrt(screenArea / uvArea) : _screen.Scale;
            handle = Prepare(*texture, wanted);
            if (!handle)
            {
                return;
            }
        }
        else
        {
            // Without a texture SDL takes the blend mode from the renderer, which StartFrame set
            // to none; textures carry their own from Prepare.
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        }
        SDL_RenderGeometryRaw(_renderer, handle, _xy.data(), 2 * sizeof(float), _colors.data(), sizeof(SDL_Color),
                              _uv.data(), 2 * sizeof(float), vertexCount, indices, indexCount, sizeof(int));
    }

    void SdlRenderDevice::EndFrame()
    {
        SDL_RenderSetClipRect(_renderer, nullptr);
        if (!_captureRequested)
        {
            return;
        }
        // Cleared before reading, so a request that fails is dropped rather than repeated on the
        // next frame.
        _captureRequested = false;
        const Rect v = _screen.Viewport();
        const SDL_Rect area{static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(std::lround(v.width)),
                            static_cast<int>(std::lround(v.height))};
        if (area.w <= 0 || area.h <= 0)
        {
            return;
        }
        PixelImage image(area.w, area.h);
        // Pixels have to be read before the frame is presented, as SDL leaves the back buffer
        // undefined after that.
        if (SDL_RenderReadPixels(_renderer, &area, SDL_PIXELFORMAT_RGBA32, image.Data(), area.w * 4) != 0)
        {
            Log::Error(std::string("Can't read the frame's pixels: ") + SDL_GetError());
            return;
        }
        // Every fourth byte is alpha; it is made opaque, whatever blending left in it.
        for (std::size_t i = 3; i < image.ByteSize(); i += 4)
        {
            image.Data()[i] = 255;
        }
        _capture = std::move(image);
    }

    std::optional<PixelImage> SdlRenderDevice::TakeCapture()
    {
        std::optional<PixelImage> capture = std::move(_capture);
        // A moved-from optional still counts as filled, so without the reset a second call would
        // return an emptied image instead of none.
        _capture.reset();
        return capture;
    }
}
