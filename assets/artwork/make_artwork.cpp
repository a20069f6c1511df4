// Paints the product artwork: a blue-toned view across an airport apron, with
// airliners parked and taxiing in front of the terminal and its tower, and the
// product's name lettered along the lower edge. Run by the build, which
// compiles the JPEG it writes into the programs' resources.
//
// Usage: make_artwork OUTPUT.jpg LETTERING-FONT.ttf
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>

#include <cstdio>

namespace {

constexpr int Width = 461;
constexpr int Height = 271;
constexpr double Horizon = 128; // where the apron meets the foot of the terminal

QColor grey(int level, int alpha = 255)
{
    return QColor(level, level, level, alpha);
}

QPainterPath polygon(std::initializer_list<QPointF> corners)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(corners)));
    path.closeSubpath();
    return path;
}

// --- sky, distance -------------------------------------------------------------

void paintSky(QPainter& p)
{
    QLinearGradient sky(0, 0, 0, Horizon);
    sky.setColorAt(0.0, grey(70));
    sky.setColorAt(0.55, grey(150));
    sky.setColorAt(1.0, grey(215));
    p.fillRect(QRectF(0, 0, Width, Horizon + 1), sky);

    // Low sun behind haze, up at the right.
    QRadialGradient sun(QPointF(330, 34), 150);
    sun.setColorAt(0.0, grey(255, 190));
    sun.setColorAt(0.15, grey(240, 90));
    sun.setColorAt(1.0, grey(230, 0));
    p.fillRect(QRectF(0, 0, Width, Horizon), sun);

    // Long, thin streaks of cloud.
    QRandomGenerator rng(7);
    for (int i = 0; i < 26; ++i) {
        const double y = 8 + rng.bounded(70.0);
        const double x = rng.bounded(double(Width)) - 60;
        const double w = 70 + rng.bounded(160.0);
        const double h = 3 + rng.bounded(7.0);
        QRadialGradient cloud(QPointF(x + w / 2, y), w / 2);
        cloud.setColorAt(0.0, grey(245, 70 + rng.bounded(60)));
        cloud.setColorAt(1.0, grey(245, 0));
        p.save();
        p.translate(x + w / 2, y);
        p.scale(1.0, h / w * 2);
        p.translate(-(x + w / 2), -y);
        p.fillRect(QRectF(x, y - w / 2, w, w), cloud);
        p.restore();
    }

    // A far line of hangars and trees along the horizon.
    QPainterPath far;
    far.moveTo(0, Horizon - 8);
    for (int x = 0; x <= Width; x += 6)
        far.lineTo(x, Horizon - 10 - 3 * qSin(x * 0.07) - 2 * qSin(x * 0.31));
    far.lineTo(Width, Horizon);
    far.lineTo(0, Horizon);
    far.closeSubpath();
    p.fillPath(far, grey(165));
}

// --- terminal and tower ----------------------------------------------------------

void paintTerminal(QPainter& p)
{
    const double top = 76, bottom = Horizon + 6;

    // Glass front: sky reflected above, the dark hall showing through below.
    const QRectF glass(-5, top + 9, Width + 10, bottom - top - 9);
    QLinearGradient front(0, glass.top(), 0, glass.bottom());
    front.setColorAt(0.0, grey(190));
    front.setColorAt(0.35, grey(120));
    front.setColorAt(1.0, grey(55));
    p.fillRect(glass, front);
    // Diagonal light sliding across the panes.
    QLinearGradient sheen(40, glass.top(), 140, glass.bottom());
    sheen.setSpread(QGradient::RepeatSpread);
    sheen.setColorAt(0.0, grey(255, 0));
    sheen.setColorAt(0.45, grey(255, 0));
    sheen.setColorAt(0.5, grey(255, 45));
    sheen.setColorAt(0.55, grey(255, 0));
    sheen.setColorAt(1.0, grey(255, 0));
    p.fillRect(glass, sheen);

    // Mullions and transoms.
    p.setPen(QPen(grey(40, 170), 1));
    for (double x = 2; x < Width; x += 9)
        p.drawLine(QPointF(x, glass.top()), QPointF(x, glass.bottom()));
    p.setPen(QPen(grey(30, 200), 1.2));
    for (double y : {glass.top() + 14.0, glass.top() + 28.0, glass.top() + 40.0})
        p.drawLine(QPointF(glass.left(), y), QPointF(glass.right(), y));
    // Lights inside the hall.
    QRandomGenerator rng(11);
    for (double x = 6; x < Width; x += 9) {
        if (rng.bounded(3) == 0)
            p.fillRect(QRectF(x, glass.top() + 30, 5, 8), grey(215, 160));
    }

    // A roof of shallow vaults, each overhanging the glass.
    const double vault = 116;
    for (double x0 = -20; x0 < Width; x0 += vault) {
        QPainterPath arch;
        arch.moveTo(x0, top + 14);
        arch.cubicTo(x0 + vault * 0.3, top - 9, x0 + vault * 0.7, top - 9, x0 + vault, top + 14);
        arch.lineTo(x0 + vault, top + 18);
        arch.cubicTo(x0 + vault * 0.7, top - 2, x0 + vault * 0.3, top - 2, x0, top + 18);
        arch.closeSubpath();
        QLinearGradient roofShade(x0, top - 8, x0 + vault, top + 16);
        roofShade.setColorAt(0.0, grey(170));
        roofShade.setColorAt(0.45, grey(245));
        roofShade.setColorAt(1.0, grey(120));
        p.fillPath(arch, roofShade);
        // The glass gable under each vault.
        QPainterPath gable;
        gable.moveTo(x0 + 4, top + 15);
        gable.cubicTo(x0 + vault * 0.3, top - 3, x0 + vault * 0.7, top - 3, x0 + vault - 4,
                      top + 15);
        gable.closeSubpath();
        p.fillPath(gable, grey(150));
        p.setPen(QPen(grey(60, 150), 0.8));
        p.drawLine(QPointF(x0 + vault, top + 14), QPointF(x0 + vault, top + 22));
    }
    // The soffit's shadow on the glass.
    QLinearGradient soffit(0, top + 12, 0, top + 26);
    soffit.setColorAt(0.0, grey(0, 120));
    soffit.setColorAt(1.0, grey(0, 0));
    p.fillRect(QRectF(-5, top + 12, Width + 10, 14), soffit);

    // Concrete plinth.
    p.fillRect(QRectF(-5, bottom - 4, Width + 10, 5), grey(95));
}

void paintTower(QPainter& p)
{
    const double cx = 395;
    // Shaft, slightly tapering, lit from the right.
    const QPainterPath shaft
        = polygon({{cx - 9, Horizon}, {cx - 6, 40}, {cx + 6, 40}, {cx + 9, Horizon}});
    QLinearGradient lit(cx - 9, 0, cx + 9, 0);
    lit.setColorAt(0.0, grey(120));
    lit.setColorAt(0.6, grey(215));
    lit.setColorAt(1.0, grey(160));
    p.fillPath(shaft, lit);
    p.setPen(QPen(grey(90, 120), 0.8));
    for (double y = 50; y < Horizon - 50; y += 7)
        p.drawLine(QPointF(cx - 1, y), QPointF(cx + 1, y));

    // The cab: a deck, outward-leaning dark glass, a flat roof and the mast.
    p.fillRect(QRectF(cx - 15, 36, 30, 5), grey(180));
    const QPainterPath cab = polygon({{cx - 14, 36}, {cx - 18, 22}, {cx + 18, 22}, {cx + 14, 36}});
    QLinearGradient cabGlass(0, 22, 0, 36);
    cabGlass.setColorAt(0.0, grey(60));
    cabGlass.setColorAt(1.0, grey(25));
    p.fillPath(cab, cabGlass);
    p.setPen(QPen(grey(140), 0.8));
    for (double x = -12; x <= 12; x += 6)
        p.drawLine(QPointF(cx + x, 36), QPointF(cx + x * 1.28, 22));
    p.fillRect(QRectF(cx - 20, 18, 40, 4), grey(225));
    p.fillRect(QRectF(cx - 8, 13, 16, 5), grey(200));
    p.setPen(QPen(grey(90), 1));
    p.drawLine(QPointF(cx, 13), QPointF(cx, 2));
    p.drawLine(QPointF(cx - 4, 6), QPointF(cx + 4, 6));
}

// A boarding bridge from the terminal out to a door, on a rotunda and wheels.
void paintBridge(QPainter& p, QPointF from, QPointF to)
{
    const QPointF dir = to - from;
    const double len = qSqrt(QPointF::dotProduct(dir, dir));
    const double angle = qRadiansToDegrees(qAtan2(dir.y(), dir.x()));
    p.save();
    p.translate(from);
    p.rotate(angle);
    QLinearGradient tube(0, -6, 0, 6);
    tube.setColorAt(0.0, grey(225));
    tube.setColorAt(0.5, grey(175));
    tube.setColorAt(1.0, grey(95));
    p.fillRect(QRectF(0, -6, len, 12), tube);
    p.setPen(QPen(grey(80, 160), 0.7));
    for (double x = len * 0.35; x < len; x += len * 0.3)
        p.drawLine(QPointF(x, -6), QPointF(x, 6));
    p.fillRect(QRectF(len - 4, -7, 6, 14), grey(70));
    p.restore();
    // Rotunda by the building, and the drive unit under the outer end.
    p.fillRect(QRectF(from.x() - 6, from.y() - 8, 12, Horizon + 4 - from.y() + 8), grey(150));
    const QPointF leg = from + dir * 0.72;
    p.setPen(QPen(grey(60), 2));
    p.drawLine(leg, QPointF(leg.x(), leg.y() + 18));
    p.fillRect(QRectF(leg.x() - 5, leg.y() + 17, 10, 4), grey(45));
}

// --- airliners -------------------------------------------------------------------

// One airliner seen from the side, nose to the right, one unit long from the
// tip of the tail cone to the nose, with the belly's lowest point at y = 0.
struct Airliner {
    QPainterPath fuselage, fin, stabiliser, wing, engine, intake, windows, cockpit, cheat;
};

Airliner makeAirliner()
{
    Airliner a;
    const double top = -0.105, bottom = -0.0, mid = (top + bottom) / 2;

    QPainterPath& f = a.fuselage;
    f.moveTo(0.02, top + 0.012);
    f.lineTo(0.86, top);
    f.cubicTo(0.93, top, 0.975, top + 0.03, 0.997, mid + 0.01);
    f.cubicTo(1.003, mid + 0.03, 0.985, bottom, 0.93, bottom);
    f.lineTo(0.3, bottom);
    f.cubicTo(0.2, bottom, 0.1, top + 0.05, 0.0, top + 0.028);
    f.closeSubpath();

    a.fin = polygon(
        {{0.035, top + 0.012}, {-0.02, top - 0.155}, {0.045, top - 0.155}, {0.19, top + 0.004}});

    a.stabiliser = polygon(
        {{0.11, top + 0.035}, {0.0, top + 0.048}, {0.025, top + 0.058}, {0.13, top + 0.05}});

    // The near wing, swept back and reaching down towards the viewer.
    a.wing = polygon({{0.6, bottom - 0.035},
                      {0.33, bottom + 0.055},
                      {0.295, bottom + 0.058},
                      {0.42, bottom - 0.03}});

    QPainterPath& e = a.engine;
    e.addRoundedRect(QRectF(0.47, bottom + 0.0, 0.15, 0.058), 0.03, 0.026);
    a.intake.addEllipse(QRectF(0.605, bottom + 0.004, 0.022, 0.05));

    for (double x = 0.17; x < 0.84; x += 0.0215) {
        if (qAbs(x - 0.45) < 0.012 || qAbs(x - 0.72) < 0.012)
            continue; // doors over the wing and at the front stand in for windows
        a.windows.addRoundedRect(QRectF(x, top + 0.03, 0.009, 0.013), 0.004, 0.004);
    }
    a.cockpit = polygon(
        {{0.925, top + 0.024}, {0.962, top + 0.03}, {0.972, top + 0.043}, {0.93, top + 0.041}});

    a.cheat.addRect(QRectF(0.05, mid + 0.012, 0.95, 0.012));
    return a;
}

// Paints an airliner `length` pixels long whose belly rests `clearance`
// pixels above `ground`; `facingLeft` mirrors it.
void paintAirliner(QPainter& p, QPointF ground, double length, double clearance, bool facingLeft)
{
    static const Airliner a = makeAirliner();

    // Shadow on the apron.
    QRadialGradient shadow(ground + QPointF(length * (facingLeft ? -0.5 : 0.5), 0), length * 0.55);
    shadow.setColorAt(0.0, grey(0, 110));
    shadow.setColorAt(1.0, grey(0, 0));
    p.save();
    p.translate(ground);
    p.scale(1, 0.06);
    p.translate(-ground);
    p.fillRect(
        QRectF(ground.x() - length * 1.1, ground.y() - length * 0.6, length * 2.2, length * 1.2),
        shadow);
    p.restore();

    p.save();
    p.translate(ground.x(), ground.y() - clearance);
    p.scale(facingLeft ? -length : length, length);

    // Undercarriage: main gear under the wing, nose gear under the cockpit.
    const double drop = clearance / length;
    p.setPen(QPen(grey(60), 0.006));
    for (double x : {0.46, 0.9})
        p.drawLine(QPointF(x, -0.005), QPointF(x, drop - 0.012));
    p.setPen(Qt::NoPen);
    p.setBrush(grey(20));
    for (double x : {0.447, 0.473})
        p.drawEllipse(QPointF(x, drop - 0.012), 0.013, 0.013);
    p.drawEllipse(QPointF(0.9, drop - 0.009), 0.009, 0.009);

    // Far wing, barely visible beyond the belly.
    p.fillPath(QTransform(1, 0, 0, 0.35, 0.03, -0.03).map(a.wing), grey(120));

    QLinearGradient body(0, -0.11, 0, 0);
    body.setColorAt(0.0, grey(215));
    body.setColorAt(0.25, grey(252));
    body.setColorAt(0.6, grey(222));
    body.setColorAt(1.0, grey(120));
    p.fillPath(a.fuselage, body);
    p.fillPath(a.cheat, grey(65));

    QLinearGradient finShade(0, -0.26, 0, -0.1);
    finShade.setColorAt(0.0, grey(55));
    finShade.setColorAt(1.0, grey(100));
    p.fillPath(a.fin, finShade);
    // A light swoosh on the tail: the maker's own mark, no airline's.
    QPainterPath mark;
    mark.moveTo(0.01, -0.2);
    mark.cubicTo(0.05, -0.23, 0.08, -0.17, 0.12, -0.165);
    mark.cubicTo(0.08, -0.155, 0.05, -0.205, 0.01, -0.2);
    p.fillPath(mark, grey(235));
    p.fillPath(a.stabiliser, grey(150));

    p.fillPath(a.windows, grey(45));
    p.fillPath(a.cockpit, grey(30));
    p.setPen(QPen(grey(110), 0.0025));
    p.setBrush(Qt::NoBrush);
    for (double x : {0.44, 0.715, 0.89})
        p.drawRoundedRect(QRectF(x, -0.088, 0.018, 0.056), 0.004, 0.004);
    p.setPen(Qt::NoPen);

    QLinearGradient wingShade(0.6, -0.04, 0.3, 0.06);
    wingShade.setColorAt(0.0, grey(200));
    wingShade.setColorAt(1.0, grey(150));
    p.fillPath(a.wing, wingShade);
    // Pylon and nacelle.
    p.fillRect(QRectF(0.52, -0.015, 0.06, 0.018), grey(150));
    QLinearGradient nacelle(0, 0.0, 0, 0.058);
    nacelle.setColorAt(0.0, grey(245));
    nacelle.setColorAt(0.5, grey(200));
    nacelle.setColorAt(1.0, grey(110));
    p.fillPath(a.engine, nacelle);
    p.fillPath(a.intake, grey(40));
    p.fillRect(QRectF(0.47, 0.012, 0.035, 0.034), grey(130));
    p.restore();
}

// A floodlight mast with its lamp head.
void paintMast(QPainter& p, double x, double foot, double height)
{
    p.setPen(QPen(grey(80), 1.4));
    p.drawLine(QPointF(x, foot), QPointF(x, foot - height));
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(x - 5, foot - height - 3, 10, 3), grey(70));
    QRadialGradient glow(QPointF(x, foot - height), 14);
    glow.setColorAt(0.0, grey(255, 150));
    glow.setColorAt(1.0, grey(255, 0));
    p.fillRect(QRectF(x - 14, foot - height - 14, 28, 28), glow);
}

// --- apron -------------------------------------------------------------------------

void paintApron(QPainter& p)
{
    QLinearGradient concrete(0, Horizon, 0, Height);
    concrete.setColorAt(0.0, grey(150));
    concrete.setColorAt(0.4, grey(120));
    concrete.setColorAt(1.0, grey(70));
    p.fillRect(QRectF(0, Horizon, Width, Height - Horizon), concrete);

    // The terminal mirrored faintly on the wet concrete.
    QLinearGradient wet(0, Horizon, 0, Horizon + 40);
    wet.setColorAt(0.0, grey(40, 90));
    wet.setColorAt(1.0, grey(40, 0));
    p.fillRect(QRectF(0, Horizon, Width, 40), wet);

    // Pavement joints: lines converging on a point above the horizon.
    const QPointF vanish(250, Horizon - 150);
    p.setPen(QPen(grey(95, 110), 0.8));
    for (double x = -900; x < 1400; x += 60) {
        const QPointF foot(x, Height);
        const double t = (Horizon - vanish.y()) / (foot.y() - vanish.y());
        p.drawLine(vanish + (foot - vanish) * t, foot);
    }
    for (double y = Horizon + 6, step = 5; y < Height; y += step, step *= 1.28)
        p.drawLine(QPointF(0, y), QPointF(Width, y));

    // Painted guidance: the taxi line, lead-in lines curving to the gates, stop bars.
    p.setPen(QPen(grey(230, 200), 2.0, Qt::SolidLine, Qt::FlatCap));
    QPainterPath taxi;
    taxi.moveTo(-10, 218);
    taxi.cubicTo(150, 214, 320, 213, Width + 10, 211);
    p.drawPath(taxi);
    p.setPen(QPen(grey(230, 170), 1.3));
    for (auto gate : {QPointF(150, 161), QPointF(345, 153)}) {
        QPainterPath lead;
        lead.moveTo(gate.x() - 140, 216);
        lead.cubicTo(gate.x() - 60, 200, gate.x() - 20, gate.y() + 10, gate.x() + 30, gate.y());
        p.drawPath(lead);
        p.setPen(QPen(grey(235, 190), 2.2));
        p.drawLine(QPointF(gate.x() + 24, gate.y() - 2), QPointF(gate.x() + 36, gate.y() + 2));
        p.setPen(QPen(grey(230, 170), 1.3));
    }
}

// Service vehicles on the apron: a tug and a train of baggage carts.
void paintVehicles(QPainter& p)
{
    auto box = [&p](QRectF r, int level) {
        QLinearGradient g(0, r.top(), 0, r.bottom());
        g.setColorAt(0.0, grey(qMin(255, level + 50)));
        g.setColorAt(1.0, grey(qMax(0, level - 40)));
        p.fillRect(r, g);
    };
    auto wheels = [&p](double x0, double x1, double y, double r) {
        p.setPen(Qt::NoPen);
        p.setBrush(grey(25));
        p.drawEllipse(QPointF(x0, y), r, r);
        p.drawEllipse(QPointF(x1, y), r, r);
    };
    // Tug, towing three carts to the left.
    const double y = 181;
    box(QRectF(112, y, 24, 9), 190);
    box(QRectF(126, y - 7, 9, 8), 120);
    wheels(117, 131, y + 10, 2.4);
    for (int i = 0; i < 3; ++i) {
        const double x = 88 - i * 21;
        box(QRectF(x, y, 18, 10), 165);
        p.fillRect(QRectF(x, y - 2, 18, 2), grey(90));
        wheels(x + 3, x + 15, y + 10, 2.0);
        p.setPen(QPen(grey(70), 0.8));
        p.drawLine(QPointF(x + 18, y + 7), QPointF(x + 21, y + 7));
    }
}

// --- finishing ---------------------------------------------------------------------

// Maps the grey picture onto a blue photographic tone: deep navy in the
// shadows, steel blue in the middle, ice white in the highlights.
void toneBlue(QImage& image)
{
    struct Stop {
        double at;
        int r, g, b;
    };
    const Stop stops[] = {{0.0, 3, 10, 28},
                          {0.28, 18, 52, 104},
                          {0.55, 52, 112, 178},
                          {0.8, 140, 188, 232},
                          {1.0, 240, 248, 255}};
    QRgb lut[256];
    for (int i = 0; i < 256; ++i) {
        // A gentle S-curve for photographic contrast.
        double v = i / 255.0;
        v = v * v * (3 - 2 * v) * 0.35 + v * 0.65;
        int k = 0;
        while (k < 3 && v > stops[k + 1].at)
            ++k;
        const Stop& a = stops[k];
        const Stop& b = stops[k + 1];
        const double t = (v - a.at) / (b.at - a.at);
        lut[i] = qRgb(qRound(a.r + (b.r - a.r) * t), qRound(a.g + (b.g - a.g) * t),
                      qRound(a.b + (b.b - a.b) * t));
    }
    QRandomGenerator grain(3);
    const QPointF centre(Width / 2.0, Height * 0.45);
    const double reach = qSqrt(centre.x() * centre.x() + centre.y() * centre.y() * 1.6);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double dx = x - centre.x(), dy = (y - centre.y()) * 1.26;
            const double vignette = 1.0 - 0.38 * qPow(qSqrt(dx * dx + dy * dy) / reach, 2.2);
            const double noise = (grain.bounded(15) - 7);
            const int level = qBound(0, qRound(qGray(line[x]) * vignette + noise), 255);
            line[x] = lut[level];
        }
    }
}

// The product's name along the lower edge, over a shade that runs into the
// black band beneath the picture in the windows.
void paintLettering(QPainter& p, const QString& family)
{
    QLinearGradient shade(0, Height - 70, 0, Height);
    shade.setColorAt(0.0, QColor(0, 4, 16, 0));
    shade.setColorAt(1.0, QColor(0, 4, 16, 200));
    p.fillRect(QRectF(0, Height - 70, Width, 70), shade);

    QFont name(family);
    name.setPixelSize(46);
    name.setBold(true);
    name.setItalic(true);
    name.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    QFont number = name;
    number.setPixelSize(58);

    const double baseline = Height - 15;
    QPainterPath word;
    word.addText(0, 0, name, QStringLiteral("Zelvora"));
    QPainterPath digit;
    digit.addText(0, 0, number, QStringLiteral("2"));
    const double gap = 12;
    const double total = word.boundingRect().width() + gap + digit.boundingRect().width();
    const double left = (Width - total) / 2 - word.boundingRect().left();
    word.translate(left, baseline);
    digit.translate(word.boundingRect().right() + gap - digit.boundingRect().left(), baseline);
    QPainterPath lettering = word.united(digit);

    // A soft dark glow, stacked from widening strokes.
    p.setBrush(Qt::NoBrush);
    for (int r = 9; r >= 1; r -= 2)
        p.strokePath(lettering,
                     QPen(QColor(0, 8, 30, 26), r * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient ice(0, baseline - 44, 0, baseline + 4);
    ice.setColorAt(0.0, QColor(255, 255, 255));
    ice.setColorAt(0.55, QColor(214, 233, 252));
    ice.setColorAt(1.0, QColor(150, 196, 240));
    p.fillPath(word, ice);
    QLinearGradient sky(0, baseline - 56, 0, baseline + 4);
    sky.setColorAt(0.0, QColor(255, 255, 255));
    sky.setColorAt(0.6, QColor(170, 214, 255));
    sky.setColorAt(1.0, QColor(92, 160, 236));
    p.fillPath(digit, sky);
    p.strokePath(lettering, QPen(QColor(10, 30, 70, 160), 0.8));

    // A thin rule under the name, fading out at both ends, like a runway edge line.
    QLinearGradient rule(left, 0, left + total, 0);
    rule.setColorAt(0.0, QColor(255, 255, 255, 0));
    rule.setColorAt(0.5, QColor(255, 255, 255, 170));
    rule.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(left - 40, baseline + 6, total + 80, 1.2), rule);
}

QImage paintArtwork(const QString& family)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        paintSky(p);
        paintTower(p);
        paintTerminal(p);
        paintApron(p);
        // Far to near: bridges and the aircraft parked at the gates, the
        // service vehicles, then the airliner taxiing past in front.
        paintBridge(p, QPointF(352, 116), QPointF(336, 132));
        paintAirliner(p, QPointF(238, 153), 128, 6, false);
        paintBridge(p, QPointF(196, 118), QPointF(160, 137));
        paintAirliner(p, QPointF(16, 161), 162, 7, false);
        paintVehicles(p);
        paintMast(p, 214, Horizon + 4, 70);
        paintMast(p, 452, Horizon + 2, 64);
        // The taxiing airliner, mirrored faintly in the wet concrete below it.
        QImage near(Width, Height, QImage::Format_ARGB32_Premultiplied);
        near.fill(Qt::transparent);
        {
            QPainter q(&near);
            q.setRenderHint(QPainter::Antialiasing);
            paintAirliner(q, QPointF(478, 214), 290, 12, true);
        }
        p.save();
        p.setOpacity(0.22);
        p.translate(0, 2 * 214);
        p.scale(1, -1);
        p.drawImage(0, 0, near);
        p.restore();
        p.drawImage(0, 0, near);
    }
    toneBlue(image);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintLettering(p, family);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_artwork OUTPUT.jpg LETTERING-FONT.ttf\n");
        return 2;
    }
    const int font = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[2]));
    const QStringList families = QFontDatabase::applicationFontFamilies(font);
    if (families.isEmpty()) {
        std::fprintf(stderr, "make_artwork: cannot load the font %s\n", argv[2]);
        return 1;
    }
    const QImage artwork = paintArtwork(families.first());

    QImageWriter writer(QString::fromLocal8Bit(argv[1]), "jpeg");
    writer.setQuality(92);
    writer.setProgressiveScanWrite(true);
    writer.setOptimizedWrite(true);
    if (!writer.write(artwork)) {
        std::fprintf(stderr, "make_artwork: %s\n", qPrintable(writer.errorString()));
        return 1;
    }
    return 0;
}
