#pragma once

#include "platform/math/Color.h"
#include "platform/render/PixelImage.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

#include <functional>
#include <memory>
#include <vector>

namespace Platform
{
    // A 2D shape given by its signed distance (negative inside) in design units, on a canvas
    // whose y grows downward. Shapes combine by union, difference and intersection.
    class Shape
    {
    public:
        using Distance = std::function<float(Vector2)>;

        Shape(Rect bounds, Distance distance);

        static Shape Box(Rect area);
        static Shape RoundedRect(Rect area, float radius);
        static Shape Circle(Vector2 centre, float radius);
        static Shape Ellipse(Vector2 centre, Vector2 radii);
        // An annulus: `radius` is its centre line.
        static Shape Ring(Vector2 centre, float radius, float thickness);
        // A ring segment from `startDegrees` (0 = right, growing clockwise on screen) over
        // `sweepDegrees`, with round ends.
        static Shape Arc(Vector2 centre, float radius, float thickness, float startDegrees, float sweepDegrees);
        // A line from a to b with round caps.
        static Shape Capsule(Vector2 a, Vector2 b, float radius);
        static Shape Polygon(std::vector<Vector2> points);

        Shape Union(const Shape& other) const;
        Shape Subtract(const Shape& other) const;
        Shape Intersect(const Shape& other) const;
        // Grows the shape by `amount` (shrinks when negative); corners round off.
        Shape Inflate(float amount) const;
        // The outline band of the shape, `thickness` wide, centred on its edge.
        Shape Outline(float thickness) const;
        Shape Translate(Vector2 offset) const;
        Shape Rotate(Vector2 pivot, float degrees) const;

        float operator()(Vector2 p) const { return (*_distance)(p); }
        const Rect& Bounds() const { return _bounds; }

    private:
        Rect _bounds;
        std::shared_ptr<const Distance> _distance;
    };

    // What a shape is filled with: one colour or a linear gradient between two points.
    struct Fill
    {
        Color From;
        Color To;
        Vector2 Start;
        Vector2 End;
        bool Gradient = false;

        static Fill Solid(Color color) { return {color, color, {}, {}, false}; }
        static Fill Linear(Vector2 start, Color from, Vector2 end, Color to) { return {from, to, start, end, true}; }
        Color At(Vector2 p) const;
    };

    // A float canvas, premultiplied, on which the procedural sprites are painted. Its size is
    // in design units; it holds Texture::PixelSize(size, scale) pixels, and every coordinate
    // handed to it is in design units, so a picture looks the same at every scale.
    class Painter
    {
    public:
        Painter(int width, int height, float scale);

        // Size in design units.
        int Width() const { return _width; }
        int Height() const { return _height; }
        int PixelWidth() const { return _pixelWidth; }
        int PixelHeight() const { return _pixelHeight; }
        float Scale() const { return _scale; }

        // Shapes drawn from now on are in a local frame: design point = origin + local * unit.
        void SetTransform(Vector2 origin, float unit);
        void ResetTransform() { SetTransform({}, 1); }

        // Anti-aliased fill over about one pixel at the edge.
        void Draw(const Shape& shape, const Fill& fill, float opacity = 1);
        void Draw(const Shape& shape, Color color) { Draw(shape, Fill::Solid(color)); }
        // A soft copy of the shape: its edge fades over `softness` units each side.
        void DrawSoft(const Shape& shape, Color color, float softness);
        // Removes what lies under the shape.
        void Erase(const Shape& shape);
        // Lays another painter of the same size and scale over this one.
        void Composite(const Painter& layer);

        // Straight-alpha pixels; colours are spread into transparent pixels next to the drawing
        // so that filtered sampling shows no dark fringe.
        PixelImage ToImage() const;

    private:
        template <typename Coverage>
        void Blend(const Rect& bounds, float margin, Coverage&& coverage, const Fill& fill, float opacity);
        template <typename Visit>
        void ForEachPixel(const Rect& localBounds, float localMargin, Visit&& visit);

        int _width;
        int _height;
        int _pixelWidth;
        int _pixelHeight;
        float _scale;
        Vector2 _origin;
        float _unit = 1;
        std::vector<float> _pixels;
    };
}
