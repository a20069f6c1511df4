// Paints the two pictures of the background styles, clouds and sunset, and
// writes each as a 24-bit Windows bitmap of the band's size, 1003 by 119.
// Usage: stylepictures clouds|sunset FILE
//
// Everything is computed per pixel from gradients and smooth noise with fixed
// seeds, so every build writes the same pictures. Buttons and black captions
// lie on them from top to bottom, so both stay light throughout.
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int width = 1003;
constexpr int height = 119;
constexpr double pi = 3.14159265358979323846;

struct Colour {
    double r, g, b; // 0..1
};

Colour operator*(Colour c, double f)
{
    return {c.r * f, c.g * f, c.b * f};
}

Colour rgb(int r, int g, int b)
{
    return {r / 255.0, g / 255.0, b / 255.0};
}

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

Colour mix(Colour a, Colour b, double t)
{
    return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t)};
}

double smoothstep(double edge0, double edge1, double x)
{
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// A colour along stops at rising positions.
struct Stop {
    double at;
    Colour colour;
};

template <size_t N>
Colour gradient(const Stop (&stops)[N], double t)
{
    if (t <= stops[0].at)
        return stops[0].colour;
    for (size_t i = 1; i < N; ++i)
        if (t <= stops[i].at)
            return mix(stops[i - 1].colour, stops[i].colour,
                       smoothstep(stops[i - 1].at, stops[i].at, t));
    return stops[N - 1].colour;
}

uint32_t hash(int32_t x, int32_t y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

double lattice(int32_t x, int32_t y, uint32_t seed)
{
    return hash(x, y, seed) / 4294967295.0;
}

// Value noise in 0..1, smooth between the points of an integer lattice.
double noise(double x, double y, uint32_t seed)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = int32_t(fx), iy = int32_t(fy);
    auto fade = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    const double u = fade(x - fx), v = fade(y - fy);
    const double top = mix(lattice(ix, iy, seed), lattice(ix + 1, iy, seed), u);
    const double bottom = mix(lattice(ix, iy + 1, seed), lattice(ix + 1, iy + 1, seed), u);
    return mix(top, bottom, v);
}

// Fractal noise: octaves of value noise, each twice as fine and half as strong.
double fbm(double x, double y, uint32_t seed, int octaves)
{
    double sum = 0, amplitude = 0.5, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * noise(x, y, seed + uint32_t(i) * 101);
        total += amplitude;
        amplitude *= 0.5;
        x = x * 2.03 + 17.1;
        y = y * 2.03 + 5.3;
    }
    return sum / total;
}

// Eight-bit channel with a little dither, so that the wide gradients show no bands.
int channel(double v, int x, int y, int c)
{
    const double dither = lattice(x, y, 7000 + uint32_t(c)) - 0.5;
    return std::clamp(int(std::lround(v * 255 + dither)), 0, 255);
}

template <typename Paint>
QImage paint(Paint pixel)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const Colour c = pixel(double(x), double(y));
            line[x] = qRgb(channel(c.r, x, y, 0), channel(c.g, x, y, 1), channel(c.b, x, y, 2));
        }
    }
    return image;
}

// A summer sky, deeper blue at the top and paler towards the horizon, with
// heaped fair-weather clouds: rounded tops, flat grey-tinged bases, lit from
// the upper left; a few faint veils of high cloud between them.
QImage clouds()
{
    const Stop sky[] = {
        {0.00, rgb(112, 168, 226)},
        {0.55, rgb(150, 195, 238)},
        {1.00, rgb(204, 226, 247)},
    };
    const Colour shade = rgb(188, 200, 220);
    const Colour lit = rgb(255, 255, 255);

    // Each cloud is a row of overlapping puffs over a flat base, taller in the
    // middle. Near clouds are large and low in the band; a few small far ones
    // float higher up, paler.
    struct Puff {
        double x, y, r;
    };
    struct Cloud {
        double base;
        double opacity;
        std::vector<Puff> puffs;
    };
    std::vector<Cloud> heap;
    uint32_t seed = 1;
    auto random = [&seed](double lo, double hi) {
        return lo + (hi - lo) * lattice(int32_t(seed++), 0, 97);
    };
    auto addCloud = [&](double left, double span, double tall, double base, double opacity) {
        Cloud cloud{base, opacity, {}};
        const int count = 4 + int(span / 24);
        for (int i = 0; i < count; ++i) {
            const double u = (i + random(0.3, 0.7)) / count; // along the cloud
            const double swell = std::pow(std::sin(u * pi), 0.8);
            const double r = tall * (0.5 + 0.5 * swell) * random(0.8, 1.1);
            cloud.puffs.push_back({left + u * span, base - r * random(0.35, 0.7), r});
        }
        heap.push_back(cloud);
    };
    for (double left = random(-80, -20); left < width;) {
        const double span = random(120, 240);
        const double tall = random(28, 50) * std::min(1.0, span / 170);
        addCloud(left, span, tall, random(88, 114), 0.96);
        left += span + random(30, 110);
    }
    for (double left = random(80, 200); left < width; left += random(220, 380)) {
        const double span = random(50, 90);
        const double tall = random(13, 17);
        addCloud(left, span, tall, random(46, 64), 0.6);
    }

    // How much cloud covers a point, and how far down in its cloud it lies,
    // where the cloud is in its own shadow.
    struct Cover {
        double density = 0;
        double depth = 0;
    };
    auto cover = [&](double x, double y) {
        const double detail = fbm(x / 40.0, y / 30.0, 11, 4) - 0.5;
        Cover most;
        for (const Cloud& cloud : heap) {
            double field = 0;
            for (const Puff& p : cloud.puffs) {
                const double dx = x - p.x, dy = y - p.y;
                field = std::max(field, 1 - std::sqrt(dx * dx + dy * dy) / p.r);
            }
            // The base is flat, with a soft lower edge.
            const double base = smoothstep(cloud.base + 3, cloud.base - 9, y + 6 * detail);
            const double d = smoothstep(-0.05, 0.5, field + 0.4 * detail) * base * cloud.opacity;
            if (d > most.density)
                most = {d, smoothstep(cloud.base - 26, cloud.base, y)};
        }
        return most;
    };

    return paint([&](double x, double y) {
        const double t = y / (height - 1);
        Colour c = gradient(sky, t + 0.06 * (fbm(x / 400.0, y / 400.0, 3, 2) - 0.5));
        // High veils: faint, drawn out along the band.
        const double veil = smoothstep(0.55, 0.9, fbm(x / 300.0, y / 45.0, 23, 3));
        c = mix(c, lit, veil * 0.3);
        const Cover here = cover(x, y);
        if (here.density <= 0)
            return c;
        // Where more cloud lies towards the light, this part is in shade.
        const double towardsLight = cover(x - 8, y - 10).density;
        const double light
            = clamp01(0.95 + 0.8 * (here.density - towardsLight) - 0.45 * here.depth);
        return mix(c, mix(shade, lit, light), here.density);
    });
}

// A warm evening: lavender high up, through rose and apricot to a golden
// glow over the horizon, where the sun stands half set over calm water;
// thin streaks of cloud catch its light.
QImage sunset()
{
    // The pickers cover the band from row 88 down and the buttons rows 16 to
    // 57: horizon and sun stand in the open strip between them.
    constexpr double horizon = 86;
    const double sunX = 652, sunY = horizon + 6, sunRadius = 26;
    const Stop sky[] = {
        {0.00, rgb(184, 170, 222)}, {0.30, rgb(226, 174, 200)}, {0.58, rgb(250, 182, 150)},
        {0.82, rgb(255, 204, 128)}, {1.00, rgb(255, 232, 168)},
    };
    const Stop water[] = {
        {0.00, rgb(248, 192, 150)},
        {0.50, rgb(236, 178, 170)},
        {1.00, rgb(214, 170, 200)},
    };
    const Colour sunCore = rgb(255, 252, 236);
    const Colour glowColour = rgb(255, 212, 140);

    return paint([&](double x, double y) {
        const double dx = x - sunX;
        const double dy = (y - sunY) * 1.6;
        const double distance = std::sqrt(dx * dx + dy * dy);
        // The glow widens along the horizon.
        const double glow = std::exp(-distance / 80.0) * 0.85
            + std::exp(-std::abs(dx) / 360.0 - std::abs(y - horizon) / 18.0) * 0.35;

        if (y < horizon) {
            const double t = y / horizon;
            Colour c = gradient(sky, t + 0.04 * (fbm(x / 300.0, y / 80.0, 41, 2) - 0.5));
            c = mix(c, glowColour, clamp01(glow));
            // Streaks: noise stretched far along the band, thinned towards the top.
            const double streak = fbm(x / 260.0, y / 9.0, 53, 5);
            const double s = smoothstep(0.56, 0.74, streak) * smoothstep(0.05, 0.45, t);
            const Colour cloudLit
                = mix(rgb(242, 160, 170), rgb(255, 214, 150), clamp01(glow * 1.6));
            c = mix(c, cloudLit, s * 0.7);
            // The sun's disc, soft at its rim.
            const double disc = 1 - smoothstep(sunRadius - 1.5, sunRadius + 1.5, distance);
            return mix(c, sunCore, disc);
        }
        // Calm water: the sky's lower colours, with a shimmering path of light
        // below the sun, broken into short horizontal ripples.
        const double t = (y - horizon) / (height - horizon);
        Colour c = gradient(water, t);
        c = mix(c, glowColour, clamp01(glow * 0.7));
        const double ripple = smoothstep(0.45, 0.8, fbm(x / 14.0, y / 1.6, 67, 3));
        const double path = std::exp(-std::abs(dx) / (sunRadius * (1.2 + 2.5 * t)));
        c = mix(c, sunCore, clamp01(path * ripple * 0.9));
        // The horizon line itself, a faint darker stroke.
        return c * (1 - 0.06 * std::exp(-(y - horizon) * (y - horizon) / 1.2));
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "clouds") != 0 && std::strcmp(argv[1], "sunset") != 0)) {
        std::fprintf(stderr, "usage: stylepictures clouds|sunset FILE\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[2]);
    const QImage image = std::strcmp(argv[1], "clouds") == 0 ? clouds() : sunset();
    if (!QDir().mkpath(QFileInfo(file).path()) || !image.save(file, "BMP")) {
        std::fprintf(stderr, "stylepictures: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
