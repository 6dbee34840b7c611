/*
 * Keeps a catalogue of named sprites that are painted by code and created on first request.
 * MakeRecipes ties each name to a size, a pixels-per-unit value, a border and a paint function,
 * and the paint functions compose Shapes and draw them back to front on a Painter. Get finds the
 * recipe under a lock, wraps it in a callback that paints at a given scale, and stores the sprite
 * so that later calls return the same object. Coordinates are design units of the recipe's frame,
 * so a paint function and its registered size must be changed together.
 */
#include "platform/render/ProceduralSprites.h"

#include "platform/render/Painter.h"
#include "utilities/Exceptions.h"

#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <numbers>

namespace Platform
{
    namespace
    {
        using PaintBody = std::function<void(Painter&)>;

        // Width and Height give the frame in which Paint draws. Paint is copied into the texture's
        // callback, so it must own what it captures and give the same picture for each call.
        struct Recipe
        {
            std::string Name;
            int Width;
            int Height;
            float PixelsPerUnit;
            SpriteBorder Border;
            PaintBody Paint;
        };

        constexpr float Pi = std::numbers::pi_v<float>;
        // The cell painters take World as the side of their frame, while the recipes state 256, so
        // the two must agree for a cell to sit in the middle of its picture.
        constexpr float World = ProceduralSprites::WorldPixelsPerUnit;

        const Color White = Color::White();

        // Angles grow clockwise on the canvas, as y points down, so -90 is straight up: centre
        // (64,64) with radius 50 gives (64,14).
        Vector2 Polar(Vector2 centre, float radius, float degrees)
        {
            const float a = degrees * Pi / 180.0f;
            return centre + Vector2(std::cos(a), std::sin(a)) * radius;
        }

        // A zero vector is returned as zero instead of being divided by its length.
        Vector2 Normalized(Vector2 v)
        {
            const float m = v.Magnitude();
            return m > 0 ? v / m : Vector2();
        }

        // A triangular arrow head at `tip`, pointing along `direction`.
        Shape Head(Vector2 tip, Vector2 direction, float length, float width)
        {
            const Vector2 d = Normalized(direction);
            const Vector2 n(-d.y, d.x);
            // The corner rounding is 8% of the width, for example 3.68 for a head 46 wide.
            const float round = width * 0.08f;
            // The polygon is shrunk by the rounding so that the rounded head keeps its size.
            const Vector2 t = tip - d * (round * 2.2f);
            // The two corrections cancel out, so the base lies exactly `length` behind the tip,
            // before Inflate adds the rounding.
            const Vector2 base = t - d * (length - round * 2.2f);
            // Half the width is reduced by the rounding, which Inflate then gives back: 23 - 3.68
            // = 19.32, and 23 again after inflating.
            return Shape::Polygon({t, base + n * (width / 2 - round), base - n * (width / 2 - round)}).Inflate(round);
        }

        // The shaft stops 0.7 of the head's length before the tip, so its round cap is hidden in
        // the head. An arrow to x 136 with a head of 38 has its shaft end at 109.4.
        Shape Arrow(Vector2 from, Vector2 to, float thickness, float headLength, float headWidth)
        {
            const Vector2 d = Normalized(to - from);
            return Shape::Capsule(from, to - d * (headLength * 0.7f), thickness / 2)
                .Union(Head(to, d, headLength, headWidth));
        }

        // An arc with a head at its end; angles as Shape::Arc (clockwise on screen).
        Shape CurvedArrow(Vector2 centre, float radius, float thickness, float start, float sweep, float headLength,
                          float headWidth)
        {
            // The part of the sweep left to the head, turned from a length into degrees: a head of
            // 30 on radius 34 takes 16.5 / 34 radians, about 28 degrees. The radius must not be
            // zero.
            const float headDegrees = headLength * 0.55f / radius * 180.0f / Pi;
            const float end = start + sweep;
            const float bodySweep = sweep - headDegrees * (sweep > 0 ? 1 : -1);
            // Shape::Arc treats a negative sweep as 0, so an anticlockwise body is drawn from its
            // far end. Start 70 with a body sweep of -200 becomes an arc from -130 over 200.
            const Shape body = bodySweep >= 0 ? Shape::Arc(centre, radius, thickness, start, bodySweep)
                                              : Shape::Arc(centre, radius, thickness, start + bodySweep, -bodySweep);
            const Vector2 tip = Polar(centre, radius, end);
            const float a = end * Pi / 180.0f;
            // The direction of travel at the end of the arc. At angle 0, the rightmost point,
            // clockwise gives (0,1), which is down.
            const Vector2 tangent = sweep > 0 ? Vector2(-std::sin(a), std::cos(a)) : Vector2(std::sin(a), -std::cos(a));
            // The head reaches from 0.7 of its length before the end of the sweep to 0.3 beyond
            // it. The body stops 0.55 before the end, so the two overlap without a gap.
            return body.Union(Head(tip + tangent * (headLength * 0.3f), tangent, headLength, headWidth));
        }

        // Alternates outer and inner corners, so five points make ten corners 36 degrees apart. A
        // rotation of -90 puts the first point at the top. With fewer than two points,
        // Shape::Polygon throws.
        Shape Star(Vector2 centre, float outer, float inner, int points, float rotation)
        {
            std::vector<Vector2> corners;
            for (int i = 0; i < points * 2; ++i)
            {
                const float r = i % 2 == 0 ? outer : inner;
                corners.push_back(Polar(centre, r, rotation + i * 180.0f / points));
            }
            return Shape::Polygon(std::move(corners));
        }

        // Six arms, the first one pointing up, each with two pairs of side twigs. Each Union wraps
        // the shape so far, so one distance query runs through all 31 parts.
        Shape Snowflake(Vector2 c, float radius, float thickness)
        {
            Shape flake = Shape::Circle(c, thickness * 0.9f);
            for (int i = 0; i < 6; ++i)
            {
                const float angle = -90.0f + i * 60.0f;
                const Vector2 tip = Polar(c, radius, angle);
                flake = flake.Union(Shape::Capsule(c, tip, thickness / 2));
                for (float at : {0.5f, 0.75f})
                {
                    const Vector2 p = Polar(c, radius * at, angle);
                    // The twigs nearer the tip are shorter: with radius 64 they start at 32 and 48
                    // and are 20.48 and 14.08 long.
                    const float len = radius * (at < 0.6f ? 0.32f : 0.22f);
                    flake = flake.Union(Shape::Capsule(p, Polar(p, len, angle - 50), thickness * 0.4f))
                                .Union(Shape::Capsule(p, Polar(p, len, angle + 50), thickness * 0.4f));
                }
            }
            return flake;
        }

        // One tooth is built at the top and turned around the centre. Radius 50 gives a disc of
        // radius 39 and teeth reaching from 50 down to 25, so their inner ends are buried in the
        // disc.
        Shape Gear(Vector2 c, float radius, int teeth, float hole)
        {
            Shape gear = Shape::Circle(c, radius * 0.78f);
            for (int i = 0; i < teeth; ++i)
            {
                const float angle = i * 360.0f / teeth;
                const Shape tooth = Shape::RoundedRect(
                    Rect(c.x - radius * 0.17f, c.y - radius, radius * 0.34f, radius * 0.5f), radius * 0.08f);
                gear = gear.Union(tooth.Rotate(c, angle));
            }
            // The hole is cut last, so it also goes through any tooth that reaches that far in.
            return gear.Subtract(Shape::Circle(c, hole));
        }

        // Start and end share the same x, so the colour depends on y alone. Above `top` and below
        // `bottom` the end colours continue.
        Fill Vertical(float top, Color a, float bottom, Color b)
        {
            return Fill::Linear({0, top}, a, {0, bottom}, b);
        }

        // WithAlpha puts the input's own alpha back, so only the colour channels change; Darker
        // does the same.
        Color Lighter(Color c, float amount)
        {
            return Color::Lerp(c, White, amount).WithAlpha(c.a);
        }

        Color Darker(Color c, float amount)
        {
            return Color::Lerp(c, Color::Black(), amount).WithAlpha(c.a);
        }

        // --- board pieces -------------------------------------------------------------

        Rect CellArea()
        {
            // Half of what the cell leaves free, on each side. With a CellSize of, say, 0.9 and
            // World 256, the inset is 12.8.
            const float inset = (1 - ProceduralSprites::CellSize) / 2 * World;
            return Rect(inset, inset, World - 2 * inset, World - 2 * inset);
        }

        // The plain cell, gloss, selection ring, side connector and ice frames are all built on
        // this shape, so their edges line up when they are stacked.
        Shape CellShape()
        {
            return Shape::RoundedRect(CellArea(), ProceduralSprites::CellRadius * World);
        }

        // Both layers are cut out of the cell's own shape, so neither spills over its rounded
        // corners.
        void PaintCellGloss(Painter& c)
        {
            const Rect area = CellArea();
            const Shape cell = CellShape();
            // A soft sheen over the upper half and a faint shade along the bottom.
            const Shape sheen = cell.Intersect(
                Shape::Ellipse({World / 2, area.y + area.height * 0.12f}, {area.width * 0.62f, area.height * 0.42f}));
            // The sheen fades out by the middle of the cell. The ellipse reaches to 0.54 of the
            // height, and its last part keeps the faint end colour.
            c.Draw(sheen,
                   Vertical(area.y, White.WithAlpha(0.34f), area.y + area.height * 0.5f, White.WithAlpha(0.02f)));
            // The cell minus a copy moved up by 6% of its height leaves a sliver along the bottom
            // edge, 12 units high for a cell of 200.
            const Shape shade = cell.Subtract(cell.Translate({0, -area.height * 0.06f}));
            c.Draw(shade, Color(0, 0, 0, 0.16f));
        }

        void PaintCorner(Painter& c, bool right, bool bottom)
        {
            // The corner point sits in the middle; the fillet rounds the inner corner between the
            // anchor cell's two connectors, on the anchor's side of the gap square.
            const float gap = (1 - ProceduralSprites::CellSize) * World;
            const float mid = World / 2;
            // Extends the square on the anchor's side only, so the piece overlaps its neighbours
            // there and no seam shows between them.
            const float overlap = 3;
            const float x0 = mid - gap / 2 - (right ? 0 : overlap);
            const float x1 = mid + gap / 2 + (right ? overlap : 0);
            const float y0 = mid - gap / 2 - (bottom ? 0 : overlap);
            const float y1 = mid + gap / 2 + (bottom ? overlap : 0);
            // The circle is centred on the corner opposite the anchor and touches the two sides at
            // the anchor. With a gap of 20 around 128 and `right` false, it is centred at x 138
            // and reaches back to 118; what it leaves is the concave fillet plus the overlap
            // strips.
            const Vector2 far(right ? mid - gap / 2 : mid + gap / 2, bottom ? mid - gap / 2 : mid + gap / 2);
            c.Draw(Shape::Box(Rect::MinMax(x0, y0, x1, y1)).Subtract(Shape::Circle(far, gap)), White);
        }

        void PaintIceFrame(Painter& c, int index)
        {
            // Runs from 1 / IceFrameCount to exactly 1, so the first frame already shows some
            // frost. The strengths and widths below grow with it.
            const float t = (index + 1) / static_cast<float>(ProceduralSprites::IceFrameCount);
            const Rect area = CellArea();
            const Shape cell = CellShape();
            const float band = 8 + 40 * t;
            // Milky ice over the whole cell, thicker towards the edge.
            c.Draw(cell, Color(0.80f, 0.94f, 1.0f, 0.08f + 0.30f * t));
            // The cell minus a copy shrunk by `band` leaves a frame along its edge, 48 units wide
            // at full frost.
            const Shape rim = cell.Subtract(cell.Inflate(-band));
            // Pulled in by 4 because the soft edge spreads 6 units outward; it then passes the
            // cell's edge by 2 units at most.
            c.DrawSoft(rim.Inflate(-4), Color(0.93f, 0.98f, 1.0f, 0.5f + 0.3f * t), 6);
            c.Draw(cell.Outline(5), Color(1, 1, 1, 0.75f + 0.25f * t));
            // Crystals grow in from the edges, more of them as the frost thickens.
            const int crystals = 3 + index;
            for (int i = 0; i < crystals; ++i)
            {
                // The angle depends on i alone, so a crystal keeps its place from one frame to the
                // next while new ones are added. The first four stand at about 20, 158, 295 and 73
                // degrees, spread around the cell.
                const float angle = i * 137.508f + 20;
                const Vector2 centre = area.center();
                const Vector2 edge = Polar(centre, area.width * 0.47f, angle);
                const Vector2 inward = Normalized(centre - edge);
                // The sine varies the length between 0.4 and 1 times the basic one without random
                // numbers, so painting again gives the same picture.
                const float length = area.width * (0.12f + 0.16f * t) * (0.7f + 0.3f * std::sin(i * 2.3f));
                const Vector2 n(-inward.y, inward.x);
                const Vector2 tip = edge + inward * length;
                // A thin triangle, 18 units wide at its foot and pointing to the centre. The cut
                // with the cell removes anything beyond the rounded corners.
                const Shape shard = Shape::Polygon({edge + n * 9, tip, edge - n * 9}).Intersect(cell);
                c.Draw(shard, Color(1, 1, 1, 0.55f + 0.3f * t));
            }
            // Glints.
            c.Draw(Shape::Capsule({area.x + area.width * 0.22f, area.y + area.height * 0.3f},
                                  {area.x + area.width * 0.34f, area.y + area.height * 0.18f}, 5),
                   Color(1, 1, 1, 0.5f + 0.4f * t));
            // The star-shaped glint belongs to the later half of the frames only.
            if (index >= ProceduralSprites::IceFrameCount / 2)
            {
                c.Draw(Star({area.x + area.width * 0.76f, area.y + area.height * 0.74f}, 16, 4, 4, -90),
                       Color(1, 1, 1, 0.9f));
            }
        }

        void PaintMagnet(Painter& c)
        {
            const Vector2 centre(128, 142);
            const float radius = 52;
            const float thickness = 40;
            const Color red = Rgb(0xF0444F);
            const Color steel = Rgb(0xE9EEF5);
            // From 0 over 180 degrees clockwise is the lower half of the ring, so the magnet opens
            // upward.
            const Shape bend = Shape::Arc(centre, radius, thickness, 0, 180);
            // The legs have the ring's thickness and end at its centre height, so they continue
            // the bend without a step: x 56..96 on the left and 160..200 on the right.
            const Shape left = Shape::Box(Rect(centre.x - radius - thickness / 2, 56, thickness, centre.y - 56));
            const Shape right = Shape::Box(Rect(centre.x + radius - thickness / 2, 56, thickness, centre.y - 56));
            const Shape body = bend.Union(left).Union(right);
            // Shadow, then body, then the steel poles and a highlight.
            c.DrawSoft(body.Translate({0, 8}), Color(0, 0, 0, 0.28f), 8);
            c.Draw(body, Vertical(56, Lighter(red, 0.15f), centre.y + radius + thickness / 2, Darker(red, 0.2f)));
            // A wide box cut with the legs colours both tips in one draw, down to y 90. The extra
            // half unit covers the red, half-transparent edge pixels that would otherwise show
            // around the steel.
            const Shape poles = Shape::Box(Rect(0, 50, 256, 40)).Intersect(left.Union(right).Inflate(0.5f));
            c.Draw(poles, Vertical(56, White, 96, steel));
            // A thin dark line across both legs where steel meets red.
            c.Draw(Shape::Box(Rect(0, 88, 256, 6)).Intersect(left.Union(right)), Color(0, 0, 0, 0.18f));
            // The highlight runs from 110 to 160 degrees, the lower left of the bend, in the outer
            // half of its thickness.
            c.Draw(Shape::Arc(centre, radius + thickness * 0.22f, 7, 110, 50), Color(1, 1, 1, 0.45f));
        }

        // --- icons (white, tinted by the view) -------------------------------------------

        void PaintPause(Painter& c)
        {
            // The icons use a 128 x 128 frame, the size MakeRecipes registers them with. The two
            // bars span 36..56 and 72..92, mirrored about x 64.
            c.Draw(Shape::RoundedRect(Rect(36, 30, 20, 68), 7), White);
            c.Draw(Shape::RoundedRect(Rect(72, 30, 20, 68), 7), White);
        }

        void PaintPlay(Painter& c)
        {
            // The triangle is given 8 units too small on each side, and Inflate restores the size
            // while rounding the corners.
            c.Draw(Shape::Polygon({{48, 36}, {96, 64}, {48, 92}}).Inflate(8), White);
        }

        void PaintClose(Painter& c)
        {
            c.Draw(Shape::Capsule({38, 38}, {90, 90}, 10).Union(Shape::Capsule({90, 38}, {38, 90}, 10)), White);
        }

        void PaintHome(Painter& c)
        {
            const Shape roof = Shape::Polygon({{64, 26}, {106, 62}, {22, 62}}).Inflate(5);
            const Shape body = Shape::RoundedRect(Rect(34, 56, 60, 48), 8);
            // The door reaches y 106, two units below the body's bottom at 104, so the cut is open
            // at the floor.
            const Shape door = Shape::RoundedRect(Rect(55, 76, 18, 30), 5);
            c.Draw(roof.Union(body).Subtract(door), White);
        }

        void PaintRestart(Painter& c)
        {
            // Starts at the lower left and goes clockwise over the top. The sweep ends at 440,
            // which is 80 degrees, almost straight down, and leaves the gap at the bottom left.
            c.Draw(CurvedArrow({64, 66}, 34, 15, 150, 290, 30, 38), White);
        }

        void PaintSettings(Painter& c)
        {
            c.Draw(Gear({64, 64}, 50, 8, 15), White);
        }

        void PaintMusic(Painter& c)
        {
            // A negative angle turns anticlockwise on the canvas, so the right end of each note
            // head is raised.
            const Shape head1 = Shape::Ellipse({44, 94}, {17, 13}).Rotate({44, 94}, -20);
            const Shape head2 = Shape::Ellipse({94, 84}, {17, 13}).Rotate({94, 84}, -20);
            const Shape stem1 = Shape::Box(Rect(53, 34, 9, 60));
            const Shape stem2 = Shape::Box(Rect(103, 24, 9, 60));
            // The slanted beam covers the tops of both stems, so their square ends do not stick
            // out.
            const Shape beam = Shape::Polygon({{53, 30}, {112, 18}, {112, 36}, {53, 48}});
            c.Draw(head1.Union(head2).Union(stem1).Union(stem2).Union(beam), White);
        }

        // Used by both sound icons, so the loudspeaker stays in place when one replaces the other.
        Shape Speaker()
        {
            return Shape::Polygon({{22, 50}, {44, 50}, {70, 26}, {70, 102}, {44, 78}, {22, 78}}).Inflate(3);
        }

        void PaintSound(Painter& c)
        {
            c.Draw(Speaker(), White);
            // From -50 over 100 degrees is an arc symmetric about the right-hand direction. Both
            // waves share their centre at the loudspeaker's mouth.
            c.Draw(Shape::Arc({70, 64}, 20, 9, -50, 100), White);
            c.Draw(Shape::Arc({70, 64}, 38, 9, -50, 100), White);
        }

        void PaintSoundOff(Painter& c)
        {
            c.Draw(Speaker(), White);
            c.Draw(Shape::Capsule({84, 50}, {110, 78}, 5).Union(Shape::Capsule({110, 50}, {84, 78}, 5)), White);
        }

        void PaintVibration(Painter& c)
        {
            const Shape phone = Shape::RoundedRect(Rect(42, 22, 44, 84), 10);
            // The screen is cut out as a hole, so the background shows through it.
            c.Draw(phone.Subtract(Shape::RoundedRect(Rect(49, 32, 30, 60), 4)), White);
            c.Draw(Shape::Circle({64, 98}, 3.5f), White);
            // Mirrors the bars about x 64: the inner ones at 28 and 100, the shorter outer ones at
            // 14 and 114.
            for (float side : {-1.0f, 1.0f})
            {
                const float x = 64 + side * 36;
                const float x2 = 64 + side * 50;
                c.Draw(Shape::Capsule({x, 44}, {x, 84}, 4), White);
                c.Draw(Shape::Capsule({x2, 52}, {x2, 76}, 4), White);
            }
        }

        void PaintShare(Painter& c)
        {
            const Vector2 a(88, 34), b(40, 64), d(88, 94);
            c.Draw(Shape::Capsule(a, b, 5).Union(Shape::Capsule(b, d, 5)), White);
            c.Draw(Shape::Circle(a, 15).Union(Shape::Circle(b, 15)).Union(Shape::Circle(d, 15)), White);
        }

        void PaintStar(Painter& c)
        {
            // The centre lies 4 units below the middle because a five-pointed star reaches further
            // up than down. With the rounding it covers about y 16..111, nearly centred in the
            // frame.
            c.Draw(Star({64, 68}, 48, 20, 5, -90).Inflate(4), White);
        }

        void PaintCrown(Painter& c)
        {
            const Shape crown = Shape::Polygon({{22, 44}, {44, 66}, {64, 30}, {84, 66}, {106, 44}, {98, 96}, {30, 96}});
            c.Draw(crown.Inflate(3), White);
            c.Draw(Shape::Circle({22, 40}, 8).Union(Shape::Circle({64, 26}, 8)).Union(Shape::Circle({106, 40}, 8)),
                   White);
        }

        void PaintCheck(Painter& c)
        {
            // Both strokes have the same radius and share the point (54,90), so their caps merge
            // into one round elbow.
            c.Draw(Shape::Capsule({30, 66}, {54, 90}, 10).Union(Shape::Capsule({54, 90}, {100, 40}, 10)), White);
        }

        void PaintPlus(Painter& c)
        {
            c.Draw(Shape::Capsule({64, 28}, {64, 100}, 12).Union(Shape::Capsule({28, 64}, {100, 64}, 12)), White);
        }

        void PaintAd(Painter& c)
        {
            const Shape screen = Shape::RoundedRect(Rect(16, 28, 96, 72), 14);
            const Shape play = Shape::Polygon({{54, 48}, {82, 64}, {54, 80}}).Inflate(4);
            // The play sign is a hole in the screen, not a second colour, so it survives tinting.
            c.Draw(screen.Subtract(play), White);
        }

        void PaintNoAds(Painter& c)
        {
            const Shape screen = Shape::RoundedRect(Rect(20, 32, 88, 64), 12);
            const Shape play = Shape::Polygon({{56, 50}, {80, 64}, {56, 78}}).Inflate(3);
            const Shape slash = Shape::Capsule({22, 106}, {106, 22}, 7);
            // The order matters: a wider slash is cut out first and the slash itself is added
            // last, which leaves a clear gap of 7 units on both sides. The other way round the
            // slash would be cut away.
            c.Draw(screen.Subtract(play).Subtract(slash.Inflate(7)).Union(slash), White);
        }

        void PaintHand(Painter& c)
        {
            const Shape finger = Shape::Capsule({52, 18}, {52, 66}, 12);
            const Shape palm = Shape::RoundedRect(Rect(38, 56, 62, 58), 22);
            const Shape knuckles = Shape::Capsule({70, 58}, {70, 70}, 11).Union(Shape::Capsule({88, 62}, {88, 74}, 10));
            const Shape thumb = Shape::Capsule({30, 70}, {44, 90}, 10);
            // The parts are joined before drawing, so the dark outline below follows the whole
            // hand and not each finger.
            const Shape hand = finger.Union(palm).Union(knuckles).Union(thumb);
            c.DrawSoft(hand.Translate({3, 5}), Color(0, 0, 0, 0.3f), 5);
            // A copy grown by 4 under the white hand leaves a dark outline of that width.
            c.Draw(hand.Inflate(4), Rgb(0x2B3350));
            c.Draw(hand, White);
        }

        void PaintWifiOff(Painter& c)
        {
            const Vector2 centre(64, 96);
            c.Draw(Shape::Circle(centre, 9), White);
            for (float r : {28.0f, 50.0f})
            {
                // From 225 over 90 degrees is centred on 270, straight up, so the waves fan out
                // above the dot.
                c.Draw(Shape::Arc(centre, r, 11, 225, 90), White);
            }
            const Shape slash = Shape::Capsule({26, 26}, {102, 102}, 6);
            // Clears a band through the dot and waves already painted. It must come before the
            // slash is drawn, or the slash would be erased too.
            c.Erase(slash.Inflate(7));
            c.Draw(slash, White);
        }

        void PaintRestore(Painter& c)
        {
            // The two arrows differ by 180 degrees in their start, so they chase each other around
            // the circle with gaps of 40 degrees between their sweeps.
            c.Draw(CurvedArrow({64, 64}, 36, 13, 200, 140, 26, 32), White);
            c.Draw(CurvedArrow({64, 64}, 36, 13, 20, 140, 26, 32), White);
        }

        void PaintDocument(Painter& c)
        {
            const Shape page = Shape::Polygon({{30, 18}, {78, 18}, {100, 40}, {100, 110}, {30, 110}}).Inflate(3);
            Shape cut = Shape::Polygon({{78, 14}, {104, 14}, {104, 40}});
            c.Draw(page.Subtract(cut), White);
            // The text lines are holes in the page, and the last one is shorter, like the end of a
            // paragraph.
            c.Erase(Shape::Capsule({44, 56}, {86, 56}, 4));
            c.Erase(Shape::Capsule({44, 72}, {86, 72}, 4));
            c.Erase(Shape::Capsule({44, 88}, {72, 88}, 4));
        }

        // --- booster pictures (in their own colours, drawn in a 160 x 160 frame) --------

        const Color ShuffleColor = Rgb(0x37B1FF);
        const Color SwitchColor = Rgb(0x22CE4F);
        const Color BombColor = Rgb(0xFF6E69);
        const Color UndoColor = Rgb(0xCD66DA);
        const Color IceColor = Rgb(0x4FC3F7);

        // A shape with a soft drop shadow and a top-lit gradient of its colour.
        void Emboss(Painter& c, const Shape& shape, Color color)
        {
            // The gradient spans the shape's bounds. These can be larger than the visible shape,
            // as with arcs, and then the end colours are not fully reached.
            const Rect b = shape.Bounds();
            // Drawn first, so the shape covers all of its shadow but the rim below it.
            c.DrawSoft(shape.Translate({0, 5}), Color(0, 0, 0, 0.22f), 4);
            c.Draw(shape, Vertical(b.yMin(), Lighter(color, 0.2f), b.yMax(), Darker(color, 0.12f)));
        }

        void PaintShuffle(Painter& c)
        {
            // Two ribbons that cross, the second one over the first.
            auto ribbon = [](float fromY, float toY) {
                const float t = 9;
                // The straight end reaches x 112 while the head's base is at 140 - 38 = 102, so
                // the ribbon ends well inside the head.
                return Shape::Capsule({24, fromY}, {50, fromY}, t)
                    .Union(Shape::Capsule({50, fromY}, {96, toY}, t))
                    .Union(Shape::Capsule({96, toY}, {112, toY}, t))
                    .Union(Head({140, toY}, {1, 0}, 38, 46));
            };
            const Shape under = ribbon(50, 110);
            const Shape over = ribbon(110, 50);
            Emboss(c, under, ShuffleColor);
            // Cuts a gap of 7 units around the upper ribbon into the lower one. It has to stand
            // between the two Emboss calls: earlier there is nothing to cut, later it would remove
            // the upper ribbon as well.
            c.Erase(over.Inflate(7));
            Emboss(c, over, ShuffleColor);
        }

        void PaintSwitch(Painter& c)
        {
            const Shape top = Arrow({24, 56}, {136, 56}, 18, 38, 48);
            const Shape bottom = Arrow({136, 106}, {24, 106}, 18, 38, 48);
            // Joined into one shape, the arrows share a single gradient from the top of the upper
            // one to the bottom of the lower one.
            Emboss(c, top.Union(bottom), SwitchColor);
        }

        void PaintBomb(Painter& c)
        {
            const Vector2 centre(72, 98);
            const Shape body = Shape::Circle(centre, 48);
            // Turned about its own centre (107,47), so it tilts without moving. It is painted
            // before the body, which then hides its lower end.
            const Shape cap = Shape::RoundedRect(Rect(92, 34, 30, 26), 6).Rotate({107, 47}, 40);
            c.DrawSoft(body.Union(cap).Translate({0, 5}), Color(0, 0, 0, 0.25f), 5);
            c.Draw(cap, Vertical(34, Rgb(0x6B7287), 60, Rgb(0x3E4457)));
            // The light falls from the upper left, so this gradient runs diagonally instead of
            // using Vertical.
            c.Draw(body, Fill::Linear({48, 60}, Lighter(BombColor, 0.2f), {100, 142}, Darker(BombColor, 0.28f)));
            c.Draw(Shape::Ellipse({56, 80}, {13, 9}).Rotate({56, 80}, -35), Color(1, 1, 1, 0.55f));
            // The fuse runs clockwise from 150 to 260 degrees, from about (116,52) at the cap up
            // to (127,28), where the spark covers its end.
            c.Draw(Shape::Arc({130, 44}, 16, 6, 150, 110), Rgb(0x8A6B4B));
            const Vector2 spark(138, 24);
            // The spark is built from back to front: glow, star, bright core.
            c.DrawSoft(Shape::Circle(spark, 11), Rgb(0xFFD34D).WithAlpha(0.8f), 7);
            c.Draw(Star(spark, 18, 6, 6, -90), Rgb(0xFFC83D));
            c.Draw(Shape::Circle(spark, 5), Rgb(0xFFF6D5));
        }

        void PaintUndo(Painter& c)
        {
            // A negative sweep goes anticlockwise: from 70 degrees, near the bottom, up the right
            // side and over the top to -160 on the left.
            Emboss(c, CurvedArrow({86, 88}, 44, 20, 70, -230, 42, 52), UndoColor);
        }

        void PaintIce(Painter& c)
        {
            // The arms reach 64 + 6.5 units from the centre, which leaves 9.5 to the frame, just
            // enough for the shadow that Emboss puts 5 units lower with a fade of 4.
            Emboss(c, Snowflake({80, 80}, 64, 13), IceColor);
        }

        using Picture = void (*)(Painter&);

        // A pack of one, two or three boosters for the offer screens, in a 256 x 256 frame: each
        // booster on a white sticker, the front one last.
        void PaintPack(Painter& c, Picture picture, Color tone, int rank)
        {
            // The glow behind the stickers gets wider and stronger with the rank: radius 92, 100,
            // 108.
            c.DrawSoft(Shape::Circle({128, 132}, 92 + 8 * rank), tone.WithAlpha(0.28f + 0.06f * rank), 26);
            struct Place
            {
                // X and Y are the centre of a sticker, Size its diameter.
                float X, Y, Size;
            };
            // Indexed by rank, which must be 0, 1 or 2. Later entries are painted over earlier
            // ones, so the front sticker stands last.
            static const std::vector<Place> layouts[3] = {
                {{128, 128, 150}},
                {{92, 112, 118}, {164, 146, 118}},
                {{78, 100, 104}, {178, 100, 104}, {128, 162, 112}},
            };
            for (const Place& place : layouts[rank])
            {
                const float radius = place.Size * 0.5f;
                const Shape sticker = Shape::Circle({place.X, place.Y}, radius);
                c.DrawSoft(sticker.Translate({0, 6}), Color(0, 0, 0, 0.28f), 7);
                c.Draw(sticker, Vertical(place.Y - radius, White, place.Y + radius, Rgb(0xE4ECF5)));
                c.Draw(sticker.Outline(5), Lighter(tone, 0.35f));
                // The picture is painted on a layer of its own: its erasures must not cut the sticker.
                Painter layer(c.Width(), c.Height(), c.Scale());
                const float icon = place.Size * 0.78f;
                // Maps the picture's 160 x 160 frame to a square centred on the sticker. For size
                // 150 the square is 117 wide, the origin is 128 - 58.5 = 69.5 and the unit about
                // 0.73.
                layer.SetTransform({place.X - icon / 2, place.Y - icon / 2}, icon / 160);
                picture(layer);
                // The layer was made with the size and scale of c, as Composite requires, so the
                // picture lands where it was painted.
                c.Composite(layer);
            }
            // Only the largest pack gets the two sparkles.
            if (rank == 2)
            {
                c.Draw(Star({224, 44}, 20, 6, 4, -90), White);
                c.Draw(Star({30, 58}, 13, 4, 4, -90), White.WithAlpha(0.9f));
            }
        }

        // --- the logo ------------------------------------------------------------------

        Shape Digit(char digit, Rect box, float stroke)
        {
            const float w = box.width;
            const float h = box.height;
            const float x = box.x;
            const float y = box.y;
            switch (digit)
            {
            case '2':
            {
                // The bowl runs from 160 over 225 degrees and so ends at 385, which is 25 degrees.
                // The diagonal starts at that same point, and equal stroke widths hide the joint.
                // Centre lines are moved in by half a stroke so the digit stays inside its box.
                const float r = w / 2;
                return Shape::Arc({x + r, y + r}, r - stroke / 2, stroke, 160, 225)
                    .Union(Shape::Capsule(Polar({x + r, y + r}, r - stroke / 2, 25),
                                          {x + stroke / 2, y + h - stroke / 2}, stroke / 2))
                    .Union(Shape::Capsule({x + stroke / 2, y + h - stroke / 2},
                                          {x + w - stroke / 2, y + h - stroke / 2}, stroke / 2));
            }
            case '4':
                // The upright stands at 70% of the width, and the slanted stroke and the crossbar
                // meet at 66% of the height.
                return Shape::Capsule({x + w * 0.7f, y + stroke / 2}, {x + w * 0.7f, y + h - stroke / 2}, stroke / 2)
                    .Union(Shape::Capsule({x + w * 0.7f, y + stroke / 2}, {x + stroke / 2, y + h * 0.66f}, stroke / 2))
                    .Union(Shape::Capsule({x + stroke / 2, y + h * 0.66f}, {x + w - stroke / 2, y + h * 0.66f},
                                          stroke / 2));
            // Any other character is drawn as an 8 made of two rings whose size follows the height
            // alone. The rings span 0.50 and 0.58 of the height, so they overlap by 0.08 of it in
            // the middle.
            default:
            {
                const float top = h * 0.25f;
                const float bottom = h * 0.29f;
                return Shape::Ring({x + w / 2, y + top}, top - stroke / 2, stroke)
                    .Union(Shape::Ring({x + w / 2, y + h - bottom}, bottom - stroke / 2, stroke));
            }
            }
        }

        void PaintLogo(Painter& c)
        {
            const float tile = 196;
            const float gap = 28;
            // Centres the two-by-two grid in the 512 frame: (512 - 392 - 28) / 2 = 46.
            const float x0 = (512 - 2 * tile - gap) / 2;
            const float y0 = x0;
            const float radius = tile * 0.23f;
            auto at = [&](int col, int row) {
                // Column 1 starts at 46 + 224 = 270 and ends at 466, again 46 from the edge.
                return Rect(x0 + col * (tile + gap), y0 + row * (tile + gap), tile, tile);
            };
            // Three tiles of one colour joined into one piece, the fourth on its own.
            const Shape joined = Shape::RoundedRect(at(0, 0), radius)
                                     .Union(Shape::RoundedRect(at(0, 1), radius))
                                     .Union(Shape::RoundedRect(at(1, 1), radius))
                                     .Union(Shape::Box(Rect(x0, y0 + tile / 2, tile, tile + gap)))
                                     .Union(Shape::Box(Rect(x0 + tile / 2, y0 + tile + gap, tile + gap, tile)));
            const Shape single = Shape::RoundedRect(at(1, 0), radius);
            // One shadow for both pieces together, painted before either of them.
            c.DrawSoft(joined.Union(single).Translate({0, 14}), Color(0, 0, 0, 0.3f), 12);
            // In the shades of the board's 2 and 4.
            c.Draw(joined, Vertical(y0, Rgb(0x66BEFA), y0 + 2 * tile + gap, Rgb(0x3FA9F5)));
            c.Draw(single, Vertical(y0, Rgb(0x5DD891), y0 + tile, Rgb(0x2FBF71)));
            // A group of three 2s beside the 4 they will merge into.
            const float stroke = 24;
            // The same three tiles that form the joined piece; the two lists must match.
            for (const auto& [col, row] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 1}})
            {
                const Rect t = at(col, row);
                // The offsets centre the digit in its tile: 60 + 76 + 60 and 44 + 108 + 44 both
                // make 196.
                c.Draw(Digit('2', Rect(t.x + 60, t.y + 44, 76, 108), stroke), White);
            }
            const Rect four = at(1, 0);
            c.Draw(Digit('4', Rect(four.x + 56, four.y + 44, 84, 108), stroke), White);
        }

        // --- general UI pieces ---------------------------------------------------------

        void PaintBevel(Painter& c, const Shape& body, const Shape& lip, float top, float bottom)
        {
            // The lip is painted first and the body covers it, so only the part that sticks out
            // below remains as a darker edge. For the Button recipe that is 12 units, from 116 to
            // 128.
            c.Draw(lip, Color(0.62f, 0.62f, 0.62f, 1));
            c.Draw(body, Vertical(top, White, bottom, Color(0.86f, 0.86f, 0.86f, 1)));
        }

        void PaintLoader(Painter& c)
        {
            const int segments = 12;
            for (int i = 0; i < segments; ++i)
            {
                // Opacity rises clockwise from 0.12 for the first segment to 1 for the last. The
                // float divisor also keeps the division from being done in integers.
                const float alpha = 0.12f + 0.88f * i / (segments - 1.0f);
                c.Draw(Shape::Arc({64, 64}, 48, 14, i * 360.0f / segments, 360.0f / segments * 0.6f),
                       White.WithAlpha(alpha));
            }
        }

        // The order of the entries becomes the order of Names(). Names should be unique, because
        // Find returns the first match and would hide a later one.
        std::vector<Recipe> MakeRecipes()
        {
            std::vector<Recipe> r;
            const SpriteBorder none{};
            auto world = [&](std::string name, int size, SpriteBorder border, PaintBody paint) {
                // Board pieces are square and use World as pixels per unit, while the ui entries
                // below use 1.
                r.push_back({std::move(name), size, size, World, border, std::move(paint)});
            };
            auto ui = [&](std::string name, int w, int h, SpriteBorder border, PaintBody paint) {
                r.push_back({std::move(name), w, h, 1, border, std::move(paint)});
            };
            // The inset plus the corner radius plus one unit, rounded up, so a rounded corner lies
            // entirely within the border. With an inset of 12.8 and a radius of 38.4 it would be
            // 53.
            const float cellBorder =
                std::ceil((1 - ProceduralSprites::CellSize) / 2 * World + ProceduralSprites::CellRadius * World + 1);

            // Board pieces.
            world("Cell", 256, none, [](Painter& c) { c.Draw(CellShape(), White); });
            world("CellGloss", 256, none, PaintCellGloss);
            world("CellSelected", 256, none, [](Painter& c) {
                // The glow covers 0 to 12 units outside the cell before its soft edge. The solid
                // ring above it runs from 1 unit inside the cell to 9 outside, so no gap opens
                // between cell and ring.
                c.DrawSoft(CellShape().Inflate(6).Outline(12), White.WithAlpha(0.55f), 6);
                c.Draw(CellShape().Inflate(4).Outline(10), White);
            });
            world("ConnectorSide", 256, {cellBorder, cellBorder, cellBorder, cellBorder},
                  [](Painter& c) { c.Draw(CellShape(), White); });
            world("ConnectorTopLeft", 256, none, [](Painter& c) { PaintCorner(c, false, false); });
            world("ConnectorTopRight", 256, none, [](Painter& c) { PaintCorner(c, true, false); });
            world("ConnectorBottomLeft", 256, none, [](Painter& c) { PaintCorner(c, false, true); });
            world("ConnectorBottomRight", 256, none, [](Painter& c) { PaintCorner(c, true, true); });
            for (int i = 0; i < ProceduralSprites::IceFrameCount; ++i)
            {
                // i is captured by value, because the painting happens long after the loop has
                // ended.
                world(ProceduralSprites::IceFrameName(i), 256, none, [i](Painter& c) { PaintIceFrame(c, i); });
            }
            world("Magnet", 256, none, PaintMagnet);
            world("BoardBackground", 256, {80, 80, 80, 80},
                  [](Painter& c) { c.Draw(Shape::RoundedRect(Rect(0, 0, 256, 256), 72), White); });
            world("Snowball", 64, none, [](Painter& c) {
                c.DrawSoft(Shape::Circle({32, 32}, 18), White.WithAlpha(0.9f), 10);
                c.Draw(Shape::Circle({32, 32}, 12), White);
            });
            world("Spark", 64, none, [](Painter& c) {
                c.DrawSoft(Shape::Circle({32, 32}, 12), White.WithAlpha(0.6f), 12);
                c.Draw(Star({32, 32}, 30, 6, 4, -90), White);
            });
            world("Frost", 256, none, [](Painter& c) {
                c.DrawSoft(Shape::RoundedRect(Rect(20, 20, 216, 216), 60), Color(0.86f, 0.96f, 1, 0.85f), 22);
                for (int i = 0; i < 7; ++i)
                {
                    // Scatters seven flakes at 51 degree steps, with the sine moving them between
                    // 50 and 90 units from the centre, the same way in each painting.
                    const Vector2 p = Polar({128, 128}, 70 + 20 * std::sin(i * 1.7f), i * 51.0f + 10);
                    c.Draw(Snowflake(p, 16, 4), White.WithAlpha(0.8f));
                }
            });

            // Panels and buttons.
            ui("Panel", 160, 160, {64, 64, 64, 64},
               [](Painter& c) { c.Draw(Shape::RoundedRect(Rect(0, 0, 160, 160), 56), White); });
            // The Panel's own shape, 160 with radius 56, with 32 units of room around it for the
            // shadow's fade of 18. The border grows by the same 32, from 64 to 96, so both
            // pictures keep matching corners.
            ui("PanelShadow", 224, 224, {96, 96, 96, 96}, [](Painter& c) {
                c.DrawSoft(Shape::RoundedRect(Rect(32, 32, 160, 160), 56), Color(0, 0, 0, 0.38f), 18);
            });
            // The body is 116 high and the lip sits 12 lower, which together fill the 128 of the
            // frame.
            ui("Button", 240, 128, {60, 66, 60, 58}, [](Painter& c) {
                PaintBevel(c, Shape::RoundedRect(Rect(0, 0, 240, 116), 52),
                           Shape::RoundedRect(Rect(0, 12, 240, 116), 52), 0, 116);
            });
            ui("ButtonFlat", 160, 96, {48, 48, 48, 48},
               [](Painter& c) { c.Draw(Shape::RoundedRect(Rect(0, 0, 160, 96), 44), White); });
            ui("RoundButton", 144, 152, none, [](Painter& c) {
                PaintBevel(c, Shape::Circle({72, 72}, 72), Shape::Circle({72, 80}, 72), 0, 144);
            });
            ui("RoundedRect", 128, 128, {48, 48, 48, 48},
               [](Painter& c) { c.Draw(Shape::RoundedRect(Rect(0, 0, 128, 128), 40), White); });
            ui("RoundedRectSmall", 64, 64, {20, 20, 20, 20},
               [](Painter& c) { c.Draw(Shape::RoundedRect(Rect(0, 0, 64, 64), 16), White); });
            // The radius is half the height, which makes both ends full half circles.
            ui("Pill", 128, 64, {32, 32, 32, 32},
               [](Painter& c) { c.Draw(Shape::RoundedRect(Rect(0, 0, 128, 64), 32), White); });
            ui("Disc", 128, 128, none, [](Painter& c) { c.Draw(Shape::Circle({64, 64}, 64), White); });
            ui("Ring", 192, 192, none, [](Painter& c) { c.Draw(Shape::Ring({96, 96}, 86, 16), White); });
            ui("Badge", 72, 72, none, [](Painter& c) { c.Draw(Shape::Circle({36, 36}, 36), White); });
            ui("ToggleTrack", 128, 68, {34, 34, 34, 34},
               [](Painter& c) { c.Draw(Shape::RoundedRect(Rect(0, 0, 128, 68), 34), White); });
            ui("ToggleKnob", 72, 72, none, [](Painter& c) {
                c.DrawSoft(Shape::Circle({36, 39}, 27), Color(0, 0, 0, 0.3f), 5);
                c.Draw(Shape::Circle({36, 36}, 28), White);
            });
            ui("Loader", 128, 128, none, PaintLoader);
            // With radius and softness both 32, the glow is full at the centre and fades to
            // nothing exactly at the edge of the frame.
            ui("Glow", 128, 128, none, [](Painter& c) { c.DrawSoft(Shape::Circle({64, 64}, 32), White, 32); });
            // Both ends are white and only the alpha falls, so no grey appears on the way down.
            ui("GradientVertical", 16, 256, none, [](Painter& c) {
                c.Draw(Shape::Box(Rect(0, 0, 16, 256)), Vertical(0, White, 256, White.WithAlpha(0)));
            });
            ui("Logo", 512, 512, none, PaintLogo);
            ui("Hand", 128, 128, none, PaintHand);

            // Icons.
            const std::pair<const char*, Picture> icons[] = {
                {"IconPause", PaintPause},       {"IconPlay", PaintPlay},
                {"IconClose", PaintClose},       {"IconHome", PaintHome},
                {"IconRestart", PaintRestart},   {"IconSettings", PaintSettings},
                {"IconMusic", PaintMusic},       {"IconSound", PaintSound},
                {"IconSoundOff", PaintSoundOff}, {"IconVibration", PaintVibration},
                {"IconShare", PaintShare},       {"IconStar", PaintStar},
                {"IconCrown", PaintCrown},       {"IconCheck", PaintCheck},
                {"IconPlus", PaintPlus},         {"IconAd", PaintAd},
                {"IconNoAds", PaintNoAds},       {"IconWifiOff", PaintWifiOff},
                {"IconRestore", PaintRestore},   {"IconDocument", PaintDocument},
            };
            for (const auto& [name, picture] : icons)
            {
                ui(name, 128, 128, none, picture);
            }

            // Boosters and their packs.
            const std::tuple<const char*, Picture, Color> boosters[] = {
                {"Shuffle", PaintShuffle, ShuffleColor},
                {"Switch", PaintSwitch, SwitchColor},
                {"Bomb", PaintBomb, BombColor},
                {"Undo", PaintUndo, UndoColor},
            };
            for (const auto& [name, picture, tone] : boosters)
            {
                // These keep the 160 x 160 frame that PaintPack assumes when it scales a picture.
                ui(std::string("Booster") + name, 160, 160, none, picture);
            }
            ui("IconIce", 160, 160, none, PaintIce);
            for (const auto& [name, picture, tone] : boosters)
            {
                // There is no pack for this booster, so asking for a "PackUndo" name ends in the
                // exception of Get.
                if (std::string_view(name) == "Undo")
                {
                    continue;
                }
                // The ranks must match the three layouts in PaintPack. The names end in the rank,
                // as in PackBomb0 to PackBomb2.
                for (int rank = 0; rank < 3; ++rank)
                {
                    // Picture and tone are copied into the closure, because the array they come
                    // from is gone when this function returns.
                    ui(std::string("Pack") + name + std::to_string(rank), 256, 256, none,
                       [picture = picture, tone = tone, rank](Painter& c) { PaintPack(c, picture, tone, rank); });
                }
            }
            return r;
        }

        // Recipes and Names are not changed after construction, so they are read without the lock,
        // and pointers from Find stay valid. Mutex guards Made, the one part that grows later.
        struct Catalogue
        {
            std::vector<Recipe> Recipes = MakeRecipes();
            std::vector<std::string> Names;
            // std::less<> allows a lookup by string_view without building a string first.
            std::map<std::string, std::shared_ptr<Sprite>, std::less<>> Made;
            std::mutex Mutex;

            // Recipes is filled by its initialiser before this body runs, so the names can be
            // copied from it here.
            Catalogue()
            {
                for (const Recipe& recipe : Recipes)
                {
                    Names.push_back(recipe.Name);
                }
            }

            // Searches in order and returns null for an unknown name; Get turns that into an
            // exception, Has into false.
            const Recipe* Find(std::string_view name) const
            {
                for (const Recipe& recipe : Recipes)
                {
                    if (recipe.Name == name)
                    {
                        return &recipe;
                    }
                }
                return nullptr;
            }
        };

        // Built on the first call and kept until the program ends. C++ makes other threads wait
        // while the first one builds it.
        Catalogue& TheCatalogue()
        {
            static Catalogue catalogue;
            return catalogue;
        }
    }

    // Returns the one shared sprite of that name. The catalogue keeps its own reference, so a
    // sprite stays alive even when no caller holds it any more.
    std::shared_ptr<Sprite> ProceduralSprites::Get(std::string_view name)
    {
        Catalogue& catalogue = TheCatalogue();
        // Held until the sprite is stored, so two threads asking for the same name cannot create
        // it twice. The mutex is not recursive, so nothing called from here may call Get.
        std::lock_guard lock(catalogue.Mutex);
        if (const auto it = catalogue.Made.find(name); it != catalogue.Made.end())
        {
            return it->second;
        }
        const Recipe* recipe = catalogue.Find(name);
        if (!recipe)
        {
            throw Korvane::Utilities::KeyNotFoundException("There is no sprite named '" + std::string(name) + "'");
        }
        // The callback owns copies of the size and the paint function. Each run starts with an
        // empty painter at the given scale, so no state is carried from one scale to another.
        auto texture = Texture::Painted(recipe->Name, recipe->Width, recipe->Height,
                                        [w = recipe->Width, h = recipe->Height, paint = recipe->Paint](float scale) {
                                            Painter painter(w, h, scale);
                                            paint(painter);
                                            return painter.ToImage();
                                        });
        auto sprite = Sprite::Create(recipe->Name, std::move(texture), recipe->PixelsPerUnit, recipe->Border);
        // Stored only after creation has succeeded, so an exception before this leaves the name
        // free for another try.
        catalogue.Made.emplace(recipe->Name, sprite);
        return sprite;
    }

    // Looks at the recipes only and does not create the sprite.
    bool ProceduralSprites::Has(std::string_view name)
    {
        return TheCatalogue().Find(name) != nullptr;
    }

    // The reference stays valid until the catalogue is destroyed at program exit.
    const std::vector<std::string>& ProceduralSprites::Names()
    {
        return TheCatalogue().Names;
    }

    // MakeRecipes registers the frames through this same function, so the names can't drift apart.
    // The index is not checked here; one outside 0 to IceFrameCount - 1 gives a name that Get
    // rejects.
    std::string ProceduralSprites::IceFrameName(int index)
    {
        return "IceFrame" + std::to_string(index);
    }
}
