// Paints every picture of the program (icon, logo, background tile, product photos, imprint
// heading) from code, so the artwork can be redrawn exactly: no random state but fixed seeds,
// fonts loaded from fixed files. Run through ../draw-pictures.sh, which also makes the GIF.
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Brand colours: the logo's blues and the orange of the web address.
const QColor kBlueLight(0x4f, 0xb3, 0xf6);
const QColor kBlue(0x0f, 0x62, 0xb8);
const QColor kBlueDark(0x07, 0x33, 0x6b);
const QColor kOrange(0xff, 0x80, 0x00);

// main fills these three family names before the first picture is drawn, and font() receives them
// from the drawing functions. A drawing function that sets text must therefore not run earlier, or
// the artwork would be set in whatever font Qt picks for an unset family.
QString gSans;      // DejaVu Sans (bold)
QString gSansCond;  // DejaVu Sans Condensed (bold)
QString gMono;      // DejaVu Sans Mono (bold)

// Returns the family name Qt reads from the font file, since QFont is asked for by family and not
// by path. If the file cannot be loaded, Qt gives an id with no families, the list is empty and
// the fallback name is returned, so a missing file raises no error here. Needs a live
// QGuiApplication.
QString loadFont(const char* path, const char* fallback) {
    const int id = QFontDatabase::addApplicationFont(QString::fromUtf8(path));
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString::fromUtf8(fallback) : families.first();
}

// The size is rounded because setPixelSize takes whole pixels, and held at 1 or more because Qt
// refuses zero: 13.5 becomes 14, 7.5 becomes 8. Hinting is off so that glyph outlines keep their
// designed shape; most callers turn the text into a path and scale that with the painter.
QFont font(const QString& family, double pixelSize, bool bold = true) {
    QFont f(family);
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// A small linear congruential generator: the same numbers on every machine and library.
struct Rng {
    // The whole sequence follows from this one value. Unsigned arithmetic wraps at 64 bits, and
    // the generator relies on that wrap.
    std::uint64_t state;
    explicit Rng(std::uint64_t seed) : state(seed) {}
    // Steps the state first, then keeps its upper 53 bits and divides by 2 to the 53rd, which a
    // double holds exactly, so the result is at least 0 and below 1. Each call moves the sequence
    // on: an extra draw anywhere changes all later numbers of the same generator and with them the
    // picture.
    double next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state >> 11) / double(1ULL << 53);
    }
    // Maps one draw linearly onto the span from a up to b; it uses up exactly one number of the
    // sequence.
    double range(double a, double b) { return a + (b - a) * next(); }
};

// QImage does not clear its memory, so the fill is what makes the layer start empty. Premultiplied
// alpha is the format blur() works in.
QImage newLayer(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Separable box blur, three passes (close to a Gaussian); wrap makes it seamless for tiles.
QImage blur(const QImage& source, int radius, bool wrap = false) {
    // With no radius the source comes back as it is, in its own format; otherwise the result is
    // premultiplied ARGB of the same size.
    if (radius < 1) return source;
    // Averaging needs premultiplied colours: a fully transparent pixel then adds no colour, so
    // soft edges do not darken or take a tint. The copy may still share its pixels with the source
    // here; the first non-const scanLine() call separates them, so the source stays unchanged.
    QImage img = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = img.width(), h = img.height();
    // A copy of the row or column being worked on. The pass writes its results back into the
    // image, and without the copy later pixels would average values that are already blurred.
    std::vector<std::uint32_t> line;
    // Blurs every row or every column once. The cost per pixel grows with the radius, because each
    // window is summed afresh.
    auto pass = [&](bool horizontal) {
        const int n = horizontal ? w : h, lines = horizontal ? h : w;
        line.resize(std::size_t(n));
        for (int l = 0; l < lines; ++l) {
            // Addresses pixel i of line l in either direction: i is the column in a horizontal
            // pass and the row in a vertical one. It returns a reference, so the same helper reads
            // and writes.
            auto px = [&](int i) -> QRgb& {
                return horizontal ? reinterpret_cast<QRgb*>(img.scanLine(l))[i]
                                  : reinterpret_cast<QRgb*>(img.scanLine(i))[l];
            };
            for (int i = 0; i < n; ++i) line[std::size_t(i)] = px(i);
            for (int i = 0; i < n; ++i) {
                int a = 0, r = 0, g = 0, b = 0;
                for (int k = -radius; k <= radius; ++k) {
                    int j = i + k;
                    // With wrap the window continues at the opposite edge; the second modulo is
                    // needed because % keeps the sign in C++. For n = 300 and j = -2 it gives -2,
                    // then 298. Without wrap the edge pixel is repeated, so the divisor stays the
                    // same at the borders.
                    if (wrap)
                        j = ((j % n) + n) % n;
                    else
                        j = qBound(0, j, n - 1);
                    const QRgb c = line[std::size_t(j)];
                    a += qAlpha(c), r += qRed(c), g += qGreen(c), b += qBlue(c);
                }
                // The window holds the pixel itself and radius neighbours on either side, 5 pixels
                // for radius 2. All four sums are divided by the same number and cut the same way,
                // so no colour channel can exceed alpha, which the premultiplied format requires.
                const int d = 2 * radius + 1;
                px(i) = qRgba(r / d, g / d, b / d, a / d);
            }
        }
    };
    // Each round widens the blur by radius pixels in both directions, so radius 2 can reach 6
    // pixels from an edge. A shadow layer needs that much room around its shape to fade out fully.
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
    return img;
}

// Paints fn into a fresh layer with the painter's transform, blurs it and lays it down.
void softLayer(QPainter& p, int radius, const std::function<void(QPainter&)>& fn,
               double opacity = 1.0) {
    // The layer is as large as the whole target device and not just the shape, so it can later be
    // laid down at 0, 0 without working out an offset. Cost therefore depends on the picture's
    // size, however small the shadow is.
    QImage layer = newLayer(p.device()->width(), p.device()->height());
    {
        // The inner block ends this painter before the layer is blurred and replaced; an image
        // must not be reassigned while a painter is still active on it. The caller's transform is
        // copied, so fn draws in the same design units as the code around it.
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.setTransform(p.worldTransform());
        fn(lp);
    }
    // The radius is given in design units and turned into pixels by the horizontal scale alone,
    // which fits the even, unrotated scaling used here. The logo's radius 2 blurs by 2 pixels at
    // size 75 and by 4 at size 150, so the shadow looks equally soft.
    const double scale = p.worldTransform().m11();
    layer = blur(layer, qMax(1, qRound(radius * scale)));
    // The layer already holds device pixels, so the transform must be dropped or the layer would
    // be scaled a second time. The save and restore hand the caller back its transform and
    // opacity.
    p.save();
    p.resetTransform();
    p.setOpacity(opacity);
    p.drawImage(0, 0, layer);
    p.restore();
}

// The rectangle and radius are in the caller's units. alpha is the strength before blurring; the
// edge ends up weaker as it spreads. Call it before painting the object that stands on the shadow,
// since it paints over what is already there.
void shadowEllipse(QPainter& p, const QRectF& r, int radius, int alpha) {
    softLayer(p, radius, [&](QPainter& lp) {
        lp.setPen(Qt::NoPen);
        lp.setBrush(QColor(0, 0, 0, alpha));
        lp.drawEllipse(r);
    });
}

QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// Shading across a round body (tube, motor, cylinder) lit from the upper left.
QLinearGradient cylinder(QPointF from, QPointF to, const QColor& c) {
    // The stops run from one side of the body to the other, so from and to must lie across its
    // axis: top to bottom for a lying motor, left to right for the standing canister. The
    // brightest stop sits at 0.32 and the far side is darkest, which keeps the light on one side
    // in all pictures.
    QLinearGradient g(from, to);
    g.setColorAt(0.0, c.darker(135));
    g.setColorAt(0.18, c.lighter(120));
    g.setColorAt(0.32, c.lighter(150));
    g.setColorAt(0.5, c);
    g.setColorAt(0.85, c.darker(150));
    g.setColorAt(1.0, c.darker(190));
    return g;
}

QLinearGradient chrome(QPointF from, QPointF to) {
    // Fixed greys with two bright bands, which read as polished metal. Only the line between the
    // two points matters: chrome({129, 0}, {139, 0}) shades from left to right over x 129 to 139,
    // at any height, and the end colours continue outside it.
    QLinearGradient g(from, to);
    g.setColorAt(0.0, QColor(0x70, 0x78, 0x80));
    g.setColorAt(0.2, QColor(0xf4, 0xf7, 0xfa));
    g.setColorAt(0.35, QColor(0xc4, 0xcb, 0xd2));
    g.setColorAt(0.55, QColor(0x8a, 0x93, 0x9c));
    g.setColorAt(0.75, QColor(0xd8, 0xdd, 0xe2));
    g.setColorAt(1.0, QColor(0x5a, 0x62, 0x6b));
    return g;
}

// A hose or pipe: dark body, the colour, and a highlight towards the light.
void tube(QPainter& p, const QPainterPath& path, double width, const QColor& c) {
    // Three strokes of falling width on the same path: for width 10 they are 10, 7.2 and 2.2 wide,
    // which leaves a dark rim of 1.4 on either side, and the last is shifted 1.6 left and 2 up.
    // The brush is off because an open path would otherwise be filled. Pen and brush are restored,
    // so callers go on with the ones they had set.
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.darker(220), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(c, width * 0.72, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    QColor hi = c.lighter(170);
    hi.setAlpha(170);
    p.setPen(QPen(hi, width * 0.22, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path.translated(-width * 0.16, -width * 0.2));
    p.restore();
}

// A box seen slightly from the right and above: front, side and top faces.
void box3d(QPainter& p, const QRectF& f, QPointF depth, const QColor& front, const QColor& side,
           const QColor& top) {
    // depth is the shift from the front face to the back one; a positive x and a negative y show
    // the right side and the top. The front is painted last and covers the seams. A front from x
    // 62 to 198 with depth (26, -13) reaches x 224 and starts 13 higher.
    p.save();
    p.setPen(Qt::NoPen);
    // The corners go round the outline in order; swapping two of them would make the polygon cross
    // itself.
    QPolygonF sidePoly{f.topRight(), f.topRight() + depth, f.bottomRight() + depth,
                       f.bottomRight()};
    QLinearGradient sg(f.topRight(), f.bottomRight() + depth);
    sg.setColorAt(0, side.lighter(108));
    sg.setColorAt(1, side.darker(125));
    p.setBrush(sg);
    p.drawPolygon(sidePoly);
    QPolygonF topPoly{f.topLeft(), f.topRight(), f.topRight() + depth, f.topLeft() + depth};
    QLinearGradient tg(f.topLeft(), f.topRight() + depth);
    tg.setColorAt(0, top.lighter(104));
    tg.setColorAt(1, top.darker(106));
    p.setBrush(tg);
    p.drawPolygon(topPoly);
    QLinearGradient fg(f.topLeft(), f.bottomRight());
    fg.setColorAt(0, front.lighter(106));
    fg.setColorAt(0.6, front);
    fg.setColorAt(1, front.darker(116));
    p.setBrush(fg);
    p.drawRect(f);
    // the rounded edges catch the light
    p.setPen(QPen(QColor(255, 255, 255, 150), 1.0));
    p.drawLine(f.topLeft() + QPointF(0.5, 0.5), f.topRight() + QPointF(-0.5, 0.5));
    p.drawLine(f.topLeft() + QPointF(0.5, 0.5), f.bottomLeft() + QPointF(0.5, -0.5));
    p.setPen(QPen(QColor(0, 0, 0, 50), 1.0));
    p.drawLine(f.topRight() + QPointF(-0.5, 0.5), f.bottomRight() + QPointF(-0.5, 0));
    p.restore();
}

// Fills the picture edge to edge with a wall down to floorY and a floor below it, then lays a soft
// glow over both. It has to be the first thing painted, for it covers what is there and gives each
// pixel of the uninitialised image its first value.
void studioBackdrop(QPainter& p, int w, int h, double floorY) {
    QLinearGradient back(0, 0, 0, floorY);
    back.setColorAt(0, QColor(0xfc, 0xfd, 0xfe));
    back.setColorAt(1, QColor(0xe2, 0xe7, 0xec));
    p.fillRect(QRectF(0, 0, w, floorY), back);
    QLinearGradient floor(0, floorY, 0, h);
    floor.setColorAt(0, QColor(0xd6, 0xdc, 0xe2));
    floor.setColorAt(0.25, QColor(0xe6, 0xea, 0xee));
    floor.setColorAt(1, QColor(0xf2, 0xf4, 0xf6));
    p.fillRect(QRectF(0, floorY, w, h - floorY), floor);
    QRadialGradient glow(w * 0.5, floorY * 0.55, w * 0.7);
    glow.setColorAt(0, QColor(255, 255, 255, 150));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(0, 0, w, h), glow);
}

// c is the centre of the round belly, not of the whole drop: the tip lies 1.9 r above it and the
// bottom r below. For r = 3.6 at y 22.6 the drop runs from 15.76 to 26.2. The outline is added to
// the given path, so start with an empty one for a single drop.
void dropletPath(QPainterPath& path, QPointF c, double r) {
    // a drop: round belly with a pointed top
    path.moveTo(c.x(), c.y() - r * 1.9);
    path.cubicTo(c.x() + r * 0.35, c.y() - r * 1.25, c.x() + r, c.y() - r * 0.75, c.x() + r, c.y());
    // Starts at three o'clock, exactly where the curve before it ended, and the negative sweep
    // goes clockwise on the screen through the bottom to nine o'clock. A positive sweep would run
    // over the top and cut the belly off.
    path.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 0, -180);
    path.cubicTo(c.x() - r, c.y() - r * 0.75, c.x() - r * 0.35, c.y() - r * 1.25, c.x(),
                 c.y() - r * 1.9);
    path.closeSubpath();
}

// ---------------------------------------------------------------- P1: icon "K" with drop

// The icon's shapes in its 32-unit design square, shared by the bitmaps and the SVG.
QPainterPath iconLetter() {
    // The letter is set at the origin, measured and then moved so that its ink begins at x 4.5 and
    // ends at y 27. Measuring the outline keeps the place independent of the side bearings the
    // font gives the glyph. Needs gSans to be set.
    QPainterPath k;
    k.addText(0, 0, font(gSans, 25), QStringLiteral("K"));
    const QRectF kb = k.boundingRect();
    k.translate(4.5 - kb.left(), 27 - kb.bottom());
    return k;
}

// Returned in the same 32-unit square as the letter, so both can be filled or exported without
// further placing.
QPainterPath iconDrop() {
    QPainterPath drop;
    dropletPath(drop, QPointF(24.3, 22.6), 3.6);
    return drop;
}

// s is the wanted edge in pixels: 64 gives a scale of 2. The scale stays on the painter
// afterwards, so the painter should not be used for anything else without resetting it. Layers go
// down from body to gloss, letter, drop and outline; another order would lay the gloss over the
// letter.
void paintIcon(QPainter& p, double s) {
    p.scale(s / 32.0, s / 32.0);
    QRectF r(0.5, 0.5, 31, 31);
    QPainterPath body;
    body.addRoundedRect(r, 5.5, 5.5);
    QLinearGradient g(0, 0, 0, 32);
    // These colours and stops are written out again in iconSvg(), so a change here has to be made
    // there too, or the bitmaps and the scalable icon drift apart.
    g.setColorAt(0, QColor(0x2a, 0x8c, 0xe4));
    g.setColorAt(0.55, kBlue);
    g.setColorAt(1, kBlueDark);
    p.fillPath(body, g);
    // gloss over the upper half
    QPainterPath gloss;
    gloss.addRoundedRect(QRectF(1.5, 1.5, 29, 14), 4.5, 4.5);
    QLinearGradient gg(0, 1.5, 0, 15.5);
    gg.setColorAt(0, QColor(255, 255, 255, 90));
    gg.setColorAt(1, QColor(255, 255, 255, 10));
    p.fillPath(gloss, gg);
    // the letter, with a faint shadow below it
    const QPainterPath k = iconLetter();
    p.fillPath(k.translated(0.6, 0.9), QColor(0, 20, 60, 110));
    QLinearGradient kg(0, 4, 0, 27);
    kg.setColorAt(0, Qt::white);
    kg.setColorAt(1, QColor(0xdd, 0xec, 0xfa));
    p.fillPath(k, kg);
    // the orange drop in the K's open side
    const QPainterPath drop = iconDrop();
    QRadialGradient dg(23.2, 20.8, 5);
    dg.setColorAt(0, QColor(0xff, 0xc0, 0x60));
    dg.setColorAt(0.6, kOrange);
    dg.setColorAt(1, QColor(0xd0, 0x58, 0x00));
    p.fillPath(drop, dg);
    // The outline comes last so that it darkens the rim over both the body and the gloss. Half of
    // its 0.7 width falls outside the rectangle, which the inset of 0.5 leaves room for.
    p.setPen(QPen(QColor(0, 0, 0, 90), 0.7));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
}

// Writes the path as SVG commands with two decimals; QString::number uses a point whatever the
// locale, as SVG demands. Only the last subpath gets a closing Z, which is enough for filling
// because SVG closes open subpaths for the fill by itself.
QString svgPath(const QPainterPath& path) {
    QString d;
    auto num = [](double v) { return QString::number(v, 'f', 2); };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo())
            d += QStringLiteral("M%1 %2").arg(num(e.x), num(e.y));
        else if (e.isLineTo())
            d += QStringLiteral("L%1 %2").arg(num(e.x), num(e.y));
        else if (e.isCurveTo()) {
            // Qt stores a cubic curve as three elements in a row: the first control point, then
            // the second and the end point. The two that follow are read here and skipped below,
            // or they would be visited again as elements of their own.
            const QPainterPath::Element c2 = path.elementAt(i + 1), to = path.elementAt(i + 2);
            d += QStringLiteral("C%1 %2 %3 %4 %5 %6")
                     .arg(num(e.x), num(e.y), num(c2.x), num(c2.y), num(to.x), num(to.y));
            i += 2;
        }
    }
    return d + QLatin1Char('Z');
}

// The same icon as a scalable file for desktop entries; colours and stops as in paintIcon.
QByteArray iconSvg() {
    // The letter and the drop come from the same functions as in the bitmaps, so their outlines
    // cannot differ from those beyond rounding.
    const QString k = svgPath(iconLetter()), drop = svgPath(iconDrop());
    // The opacities are paintIcon's alpha values divided by 255: 90 gives 0.35, 10 gives 0.04 and
    // 110 gives 0.43. %1 stands twice, for the shadow and for the letter, and both are replaced. A
    // percent sign followed by a digit anywhere else in this text would be taken for a placeholder
    // as well.
    return QStringLiteral(R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32">
  <title>Kolvaron</title>
  <defs>
    <linearGradient id="body" x1="0" y1="0" x2="0" y2="32" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#2a8ce4"/><stop offset="0.55" stop-color="#0f62b8"/><stop offset="1" stop-color="#07336b"/>
    </linearGradient>
    <linearGradient id="gloss" x1="0" y1="1.5" x2="0" y2="15.5" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#fff" stop-opacity="0.35"/><stop offset="1" stop-color="#fff" stop-opacity="0.04"/>
    </linearGradient>
    <linearGradient id="letter" x1="0" y1="4" x2="0" y2="27" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#ddecfa"/>
    </linearGradient>
    <radialGradient id="drop" cx="23.2" cy="20.8" r="5" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="#ffc060"/><stop offset="0.6" stop-color="#ff8000"/><stop offset="1" stop-color="#d05800"/>
    </radialGradient>
  </defs>
  <rect x="0.5" y="0.5" width="31" height="31" rx="5.5" fill="url(#body)" stroke="#000" stroke-opacity="0.35" stroke-width="0.7"/>
  <rect x="1.5" y="1.5" width="29" height="14" rx="4.5" fill="url(#gloss)"/>
  <path transform="translate(0.6 0.9)" fill="#00143c" fill-opacity="0.43" d="%1"/>
  <path fill="url(#letter)" d="%1"/>
  <path fill="url(#drop)" d="%2"/>
</svg>
)svg")
        .arg(k, drop)
        .toUtf8();
}

// The shapes are painted anew at each size instead of shrinking one large bitmap, so edges are
// smoothed for the pixels they end up on.
QImage drawIcon(int size) {
    QImage img = newLayer(size, size);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paintIcon(p, size);
    return img;
}

// Writes a one-image .ico with a 24-bit colour bitmap and a 1-bit mask for the round corners.
bool writeIco24(const QImage& argb, const QString& path) {
    // Plain, not premultiplied, alpha: the edge blend below multiplies by alpha itself and would
    // darken the colours if they had been multiplied already.
    const QImage src = argb.convertToFormat(QImage::Format_ARGB32);
    const int w = src.width(), h = src.height();
    // Bitmap rows are padded to a multiple of four bytes. For a width of 32 the colour rows take
    // 96 bytes and the mask rows 4, so the two blocks come to 3072 and 128 bytes.
    const int xorStride = ((w * 3 + 3) / 4) * 4;
    const int andStride = ((w + 31) / 32) * 4;
    const int xorSize = xorStride * h, andSize = andStride * h;
    QByteArray out;
    // Numbers are written low byte first, as the format asks, whatever the byte order of the
    // machine. u8 keeps only the low eight bits, so a width of 256 would be written as 0, which is
    // how an icon entry states 256.
    auto u8 = [&](int v) { out.append(char(v & 0xff)); };
    auto u16 = [&](int v) { u8(v), u8(v >> 8); };
    auto u32 = [&](std::uint32_t v) { u16(int(v & 0xffff)), u16(int(v >> 16)); };
    u16(0), u16(1), u16(1);                       // icon directory, one image
    u8(w), u8(h), u8(0), u8(0), u16(1), u16(24);  // entry
    // The size of the image data is header, colours and mask: 40 + 3072 + 128 = 3240 bytes for 32
    // pixels. It starts at byte 22, after the 6 bytes of the directory and the 16 of its single
    // entry; a second image would move it.
    u32(std::uint32_t(40 + xorSize + andSize)), u32(22);
    // The height is doubled, 64 for a 32-pixel icon, because in an icon this header covers the
    // colour rows and the mask rows below each other.
    u32(40), u32(std::uint32_t(w)), u32(std::uint32_t(2 * h));  // BITMAPINFOHEADER
    u16(1), u16(24), u32(0), u32(std::uint32_t(xorSize + andSize));
    u32(0), u32(0), u32(0), u32(0);
    const QColor edge = kBlueDark;
    // Bitmap rows are stored from the bottom up; the mask loop further down has to run the same
    // way or it would be upside down against the colours.
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        int written = 0;
        for (int x = 0; x < w; ++x) {
            const QRgb c = row[x];
            const int a = qAlpha(c);
            int r = 0, g = 0, b = 0;
            // Pixels under half opacity stay black and are masked out below with the same limit of
            // 128. The two limits must agree, or black dots would show along the corners. A white
            // pixel with alpha 200 gets (255 * 200 + 7 * 55) / 255 = 201 as its red.
            if (a >= 128) {  // blend the soft edge into the border colour instead of black
                r = (qRed(c) * a + edge.red() * (255 - a)) / 255;
                g = (qGreen(c) * a + edge.green() * (255 - a)) / 255;
                b = (qBlue(c) * a + edge.blue() * (255 - a)) / 255;
            }
            // The format stores blue first.
            u8(b), u8(g), u8(r);
            written += 3;
        }
        // Fills the row up to its padded length. At 32 pixels the row is already a multiple of
        // four and nothing is added.
        for (; written < xorStride; ++written) u8(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int byte = 0; byte < andStride; ++byte) {
            int bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = byte * 8 + bit;
                // A set bit means transparent, and the leftmost pixel is in the highest bit.
                // Positions past the right edge exist only as padding and are marked transparent;
                // the test for them comes first, so the row is not read beyond its end.
                if (x >= w || qAlpha(row[x]) < 128) bits |= 0x80 >> bit;
            }
            u8(bits);
        }
    }
    QFile file(path);
    // False if the file cannot be opened or takes fewer bytes than were built; the caller learns
    // no more than that, and no message is printed here.
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

// ---------------------------------------------------------------- P2: logo

void paintLogo(QPainter& p, double s) {
    // The logo is designed in a square of 75 units, so size 150 draws the same shapes at scale 2.
    // As in paintIcon(), the scale remains on the painter.
    p.scale(s / 75.0, s / 75.0);
    QRadialGradient bg(37.5, 30, 55);
    bg.setColorAt(0, Qt::white);
    bg.setColorAt(0.75, QColor(0xf6, 0xf8, 0xfa));
    bg.setColorAt(1, QColor(0xe9, 0xed, 0xf1));
    // Covers the whole square with opaque colour. drawLogo() relies on this, since it does not
    // clear its image first.
    p.fillRect(QRectF(0, 0, 75, 75), bg);

    // With this centre and radius the drop spans about y 2 to 47, which leaves the lower part of
    // the square for the word and the line under it.
    const QPointF c(37.5, 31.5);
    const double r = 15.5;
    QPainterPath drop;
    dropletPath(drop, c, r);
    softLayer(p, 2, [&](QPainter& lp) {
        lp.fillPath(drop.translated(1.2, 1.8), QColor(10, 40, 80, 90));
    });
    QRadialGradient dg(c.x() - 6, c.y() - 8, 26);
    dg.setColorAt(0, kBlueLight);
    dg.setColorAt(0.45, kBlue);
    dg.setColorAt(1, kBlueDark);
    p.fillPath(drop, dg);

    // the wave: a white band and an orange line through the drop's belly
    p.save();
    // The wave and the line start and end 2 units outside the drop, so it is the clip that gives
    // them the drop's curved edge. The restore after them lifts it again; otherwise the word mark
    // would be cut away.
    p.setClipPath(drop);
    QPainterPath wave;
    wave.moveTo(c.x() - r - 2, c.y() + 3.5);
    wave.cubicTo(c.x() - 8, c.y() - 3.5, c.x() + 2, c.y() + 9, c.x() + r + 2, c.y() + 0.5);
    wave.lineTo(c.x() + r + 2, c.y() + 5.5);
    wave.cubicTo(c.x() + 2, c.y() + 14.5, c.x() - 8, c.y() + 2.5, c.x() - r - 2, c.y() + 8.5);
    wave.closeSubpath();
    QLinearGradient wg(0, c.y() - 2, 0, c.y() + 12);
    wg.setColorAt(0, Qt::white);
    wg.setColorAt(1, QColor(0xd4, 0xea, 0xfb));
    p.fillPath(wave, wg);
    QPainterPath line;
    line.moveTo(c.x() - r - 2, c.y() + 11.5);
    line.cubicTo(c.x() - 8, c.y() + 6, c.x() + 2, c.y() + 17.5, c.x() + r + 2, c.y() + 9.5);
    // The flat ends lie outside the clip and are never seen. The orange line is only 1.9 units
    // wide, so it is the first detail to suffer when the logo is stored with reduced colour
    // resolution.
    p.setPen(QPen(kOrange, 1.9, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    p.restore();
    // highlight on the upper left of the drop
    QPainterPath hi;
    hi.addEllipse(QRectF(c.x() - 11.5, c.y() - 12.5, 6.5, 10));
    QLinearGradient hg(0, c.y() - 12.5, 0, c.y() - 2.5);
    hg.setColorAt(0, QColor(255, 255, 255, 200));
    hg.setColorAt(1, QColor(255, 255, 255, 0));
    p.save();
    // Turns the highlight by 28 degrees about its own centre: move that point to the origin,
    // rotate, move back. The ellipse starts at -11.5 and is 6.5 wide, so its centre is at about
    // -8.2. Rotating without the moves would swing it round the picture's corner.
    p.translate(c.x() - 8.2, c.y() - 7.5);
    p.rotate(28);
    p.translate(-(c.x() - 8.2), -(c.y() - 7.5));
    p.fillPath(hi, hg);
    p.restore();

    // the word mark
    QFont f = font(gSansCond, 13.5);
    // The word is made a path so that it can be measured, centred on x 37.5 by its ink, and filled
    // with a gradient.
    QPainterPath word;
    word.addText(0, 0, f, QStringLiteral("Kolvaron"));
    const QRectF wb = word.boundingRect();
    word.translate(37.5 - wb.center().x(), 66.5 - wb.bottom());  // no descenders: bottom = baseline
    QLinearGradient tg(0, 54, 0, 66);
    tg.setColorAt(0, kBlue);
    tg.setColorAt(1, kBlueDark);
    p.fillPath(word, tg);
    // Takes its width from the measured word, so the bar stays flush with the letters if the font
    // or the text changes.
    p.fillRect(QRectF(37.5 - wb.width() / 2, 68.6, wb.width(), 1.3), kOrange);
}

QImage drawLogo(int size) {
    // Has no alpha channel and is not cleared, which is fine only because paintLogo() fills the
    // full square first.
    QImage img(size, size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paintLogo(p, size);
    return img;
}

// ---------------------------------------------------------------- P3: background tile

// scale 2 draws the same tile for high-resolution screens: the same waves and drops, in
// twice the pixels (only the grain is finer).
QImage drawTexture(int scale = 1) {
    // The size of one tile in design units. All positions below are in these units; only the image
    // and the painters are multiplied by scale.
    const int w = 300, h = 220;
    QImage img(w * scale, h * scale, QImage::Format_ARGB32_Premultiplied);
    // base grey with a faint, periodic cloudiness: only whole waves across the tile, so
    // opposite edges meet exactly; kept faint because the windows also cut tiles mid-way
    Rng rng(0x4b6f6c76);
    struct Wave {
        // How many whole periods fit across the width and the height. They are integers because a
        // fraction would leave a step where one tile meets the next; the sign sets the direction
        // in which the wave leans.
        int kx, ky;
        double phase, amp;
    };
    std::vector<Wave> waves;
    // The values in braces are evaluated from left to right by the language, so the seed gives the
    // same waves with each compiler. The casts cut towards zero, which makes 0 more frequent than
    // the other counts: all draws between -1 and 1 end there.
    for (int i = 0; i < 10; ++i)
        waves.push_back({int(rng.range(-3, 4)), int(rng.range(-3, 4)), rng.range(0, 2 * M_PI),
                         rng.range(0.4, 1.1)});
    for (int py = 0; py < h * scale; ++py) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(py));
        // Back to design units, so at scale 2 the pixels 100 and 101 ask for y 50 and 50.5 and the
        // waves keep their size.
        const double y = py / double(scale);
        for (int px = 0; px < w * scale; ++px) {
            const double x = px / double(scale);
            double v = 0;
            for (const Wave& wv : waves)
                v += wv.amp * std::sin(2 * M_PI * (wv.kx * x / double(w) + wv.ky * y / double(h)) +
                                       wv.phase);
            // One draw for each pixel, so scale 2 uses four times as many numbers. The waves are
            // drawn from this generator before the loop and stay the same for both sizes.
            const double grain = rng.range(-1.6, 1.6);
            // Ten waves of at most 1.1, times 0.35, add up to less than 3.85, and the grain adds
            // up to 1.6, so the grey stays between 232 and 242. The bounds only come into play if
            // these amounts are raised. Blue is one step higher for a slightly cool tone.
            const int g = qBound(0, qRound(237.0 + v * 0.35 + grain), 255);
            row[px] = qRgb(g, g, qMin(255, g + 1));
        }
    }
    // Centre, half axes and tilt in degrees, in design units. The axes are half lengths, so the
    // ellipse is twice as wide as rx.
    struct Drop {
        double x, y, rx, ry, angle;
    };
    std::vector<Drop> drops;
    // A generator of its own, apart from the grain's: that one has used a different count of
    // numbers at scale 2, and drops taken from it would land elsewhere in the larger tile.
    Rng dr(0x64726f70);
    int tries = 0;
    // Draws candidates and keeps those that clash with nothing. The limit on tries guarantees an
    // end when no room is left, in which case the tile simply has fewer than 46 drops.
    while (drops.size() < 46 && tries++ < 5000) {
        // About seven drops in ten are small. A candidate takes six numbers from the generator
        // whether it is kept or not, so changing any range or limit here reshuffles all the drops
        // that follow.
        const double big = dr.next();
        const double rx = big < 0.7 ? dr.range(1.6, 3.6) : dr.range(4.0, 8.5);
        const Drop d{dr.range(0, w), dr.range(0, h), rx, rx * dr.range(0.8, 1.15),
                     dr.range(-30, 30)};
        // The windows lay tiles over each other, so a tile is cut along these lines (in its own
        // pixels: where a covering tile ends or a covered one shows again). No drop may cross
        // one, or it would show cut in half.
        bool clash = false;
        // Beside the cut the distance needed is 1.2 times the half axis plus a margin, which
        // allows for the tilt and the blurred shadow. For rx 5 that is 8.5, so around the cut at
        // 76 no centre may lie between 67.5 and 84.5. If the windows lay their tiles differently,
        // these lists must follow.
        for (double cut : {0.0, 20.0, 76.0, 196.0, 224.0, 300.0})
            if (std::fabs(d.x - cut) < d.rx * 1.2 + 2.5) clash = true;
        for (double cut : {0.0, 4.0, 200.0, 220.0})
            if (std::fabs(d.y - cut) < d.ry * 1.2 + 3.0) clash = true;
        for (const Drop& o : drops) {
            // Distance as it is on the repeated surface, where the left edge touches the right:
            // centres at x 5 and 295 are 290 apart in the tile but only 10 across the seam.
            // Without this, drops of neighbouring tiles could run into each other.
            double dx = std::fabs(o.x - d.x), dy = std::fabs(o.y - d.y);
            dx = std::min(dx, w - dx), dy = std::min(dy, h - dy);
            if (std::hypot(dx, dy) < o.rx + d.rx + 6) clash = true;
        }
        if (!clash) drops.push_back(d);
    }
    // Calls fn nine times for each drop, once in the tile and once in each of the eight tiles
    // around it, so whatever reaches over an edge comes in again on the other side. fn draws round
    // the origin, already shifted and turned. The painter ends with the call, which leaves the
    // target free to be blurred.
    auto eachCopy = [&](const std::function<void(QPainter&, const Drop&)>& fn, QImage& target) {
        QPainter p(&target);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        for (const Drop& d : drops)
            for (int ox = -1; ox <= 1; ++ox)
                for (int oy = -1; oy <= 1; ++oy) {
                    p.save();
                    p.translate(d.x + ox * w, d.y + oy * h);
                    p.rotate(d.angle);
                    fn(p, d);
                    p.restore();
                }
    };
    // the shadow each drop casts below right, blurred with wrap-around
    QImage shade = newLayer(w * scale, h * scale);
    eachCopy(
        [](QPainter& p, const Drop& d) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(60, 70, 80, 34));
            p.drawEllipse(QRectF(-d.rx + 0.6, -d.ry + 1.1, 2 * d.rx, 2 * d.ry));
        },
        shade);
    // The radius is 1 pixel at scale 1 and 2 at scale 2, the same softness in design units.
    // Wrapping is essential here: clamped edges would leave a visible seam in the shadows.
    shade = blur(shade, scale, true);
    // Kept apart from the shadows so that only those are blurred and the drops stay crisp.
    QImage lit = newLayer(w * scale, h * scale);
    eachCopy(
        [](QPainter& p, const Drop& d) {
            const QRectF e(-d.rx, -d.ry, 2 * d.rx, 2 * d.ry);
            // body: darker rim on the lit side, brighter where the light is focused
            QRadialGradient body(d.rx * 0.28, d.ry * 0.32, std::max(d.rx, d.ry) * 1.25);
            // The centre of this gradient lies right of and below the drop's middle, away from the
            // lit side. All stops are partly transparent, so the cloudy base shows through like a
            // background seen through water.
            body.setColorAt(0, QColor(252, 253, 254, 200));
            body.setColorAt(0.45, QColor(238, 240, 242, 90));
            body.setColorAt(0.8, QColor(206, 211, 216, 150));
            body.setColorAt(1, QColor(196, 201, 207, 190));
            p.setPen(Qt::NoPen);
            p.setBrush(body);
            p.drawEllipse(e);
            p.setPen(QPen(QColor(175, 182, 190, 110), 0.6));
            p.setBrush(Qt::NoBrush);
            // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. This rim
            // runs from 30 to 190 degrees, over the top and down the left side.
            p.drawArc(e, 30 * 16, 160 * 16);
            // specular spot
            const double hr = std::max(0.7, d.rx * 0.26);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 235));
            p.drawEllipse(QPointF(-d.rx * 0.42, -d.ry * 0.45), hr, hr * 0.8);
        },
        lit);
    QPainter p(&img);
    // The shadows go down first, so a drop covers the part of its own shadow that lies beneath it.
    p.drawImage(0, 0, shade);
    p.drawImage(0, 0, lit);
    p.end();
    // JPEG has no transparency; the base was opaque from the start, so dropping the alpha channel
    // loses nothing.
    return img.convertToFormat(QImage::Format_RGB32);
}

// ---------------------------------------------------------------- P4: Tavelo 3

void paintTavelo(QPainter& p) {
    // the device and the canister, painted on their own so they can be mirrored in the floor
    const QRectF f(62, 36, 136, 170);
    // Used for the box and again for the side of the brand band; both must take the same shift or
    // the band would not follow the edge of the housing.
    const QPointF depth(26, -13);
    box3d(p, f, depth, QColor(0xee, 0xf1, 0xf4), QColor(0xa9, 0xb3, 0xbe),
          QColor(0xf7, 0xf9, 0xfb));
    // vent slots on the side
    p.setPen(QPen(QColor(0x6a, 0x75, 0x82, 170), 1.4, Qt::SolidLine, Qt::RoundCap));
    // The slots rise 7 units over 14, the same slope as the depth of (26, -13), so they lie in the
    // plane of the side face.
    for (int i = 0; i < 7; ++i) {
        const double y = 150 + i * 6;
        p.drawLine(QPointF(f.right() + 6, y - 3), QPointF(f.right() + 20, y - 10));
    }
    // the blue brand band round the top
    QRectF band(f.left(), f.top() + 6, f.width(), 20);
    QLinearGradient bandG(0, band.top(), 0, band.bottom());
    bandG.setColorAt(0, QColor(0x2a, 0x84, 0xd8));
    bandG.setColorAt(1, kBlueDark);
    p.fillRect(band, bandG);
    QPolygonF bandSide{band.topRight(), band.topRight() + depth, band.bottomRight() + depth,
                       band.bottomRight()};
    p.setPen(Qt::NoPen);
    p.setBrush(kBlueDark.darker(115));
    p.drawPolygon(bandSide);
    QPainterPath brand;
    brand.addText(0, 0, font(gSansCond, 9.5), QStringLiteral("KOLVARON"));
    // The text is placed by its measured outline: the left edge of the ink 22 units into the band,
    // which leaves room for the drop, and the middle of the ink on the middle of the band.
    brand.translate(band.left() + 22 - brand.boundingRect().left(),
                    band.center().y() - brand.boundingRect().center().y());
    p.fillPath(brand, Qt::white);
    QPainterPath bd;
    // The centre is set 2.5 below the middle of the band because a drop reaches 1.9 r up but only
    // r down. With r = 4.2 it spans about 5.5 above to 6.7 below the middle, well inside the
    // 20-unit band.
    dropletPath(bd, QPointF(band.left() + 14, band.center().y() + 2.5), 4.2);
    p.fillPath(bd, kOrange);
    QPainterPath model;
    model.addText(0, 0, font(gSansCond, 8), QStringLiteral("TAVELO 3"));
    model.translate(band.right() - 6 - model.boundingRect().right(),
                    band.center().y() - model.boundingRect().center().y());
    p.fillPath(model, QColor(0xcf, 0xe6, 0xfb));

    // control panel
    const QRectF panel(76, 70, 108, 64);
    QPainterPath pp;
    pp.addRoundedRect(panel, 5, 5);
    QLinearGradient pg(0, panel.top(), 0, panel.bottom());
    pg.setColorAt(0, QColor(0x3a, 0x43, 0x4d));
    pg.setColorAt(1, QColor(0x1b, 0x20, 0x26));
    p.fillPath(pp, pg);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(panel.adjusted(-0.5, -0.5, 0.5, 0.5), 5.5, 5.5);
    const QRectF lcd(86, 78, 64, 26);
    QPainterPath lp;
    lp.addRoundedRect(lcd, 2.5, 2.5);
    QLinearGradient lg(0, lcd.top(), 0, lcd.bottom());
    lg.setColorAt(0, QColor(0x0c, 0x3a, 0x46));
    lg.setColorAt(1, QColor(0x05, 0x1c, 0x24));
    p.fillPath(lp, lg);
    QPainterPath digits;
    digits.addText(0, 0, font(gMono, 16), QStringLiteral("3,5%"));
    digits.translate(lcd.right() - 5 - digits.boundingRect().right(),
                     lcd.center().y() - digits.boundingRect().center().y());
    // The blurred copy goes down first as a glow, and the sharp digits over it keep the number
    // readable.
    softLayer(p, 2, [&](QPainter& g) { g.fillPath(digits, QColor(0x50, 0xff, 0xd0, 200)); });
    p.fillPath(digits, QColor(0x9c, 0xff, 0xe4));
    // The glass fades to nothing at the middle of the display, and the filled rectangle ends near
    // there, so no lower edge shows. It lies over the digits, as a reflection on the pane would.
    QLinearGradient glass(0, lcd.top(), 0, lcd.center().y());
    glass.setColorAt(0, QColor(255, 255, 255, 60));
    glass.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(lcd.left() + 1, lcd.top() + 1, lcd.width() - 2, lcd.height() / 2), glass);
    // arrow keys right of the display
    for (int i = 0; i < 2; ++i) {
        // The keys start at y 78 and 92, but the arrows below are written as fixed points. Moving
        // or resizing the keys means changing those points by hand.
        const QRectF key(158, 78 + i * 14, 18, 12);
        QLinearGradient kg(0, key.top(), 0, key.bottom());
        kg.setColorAt(0, QColor(0x8a, 0x95, 0xa1));
        kg.setColorAt(1, QColor(0x4a, 0x54, 0x5f));
        QPainterPath kp;
        kp.addRoundedRect(key, 2, 2);
        p.fillPath(kp, kg);
        QPolygonF tri = i == 0 ? QPolygonF{{167, 81}, {171.5, 87}, {162.5, 87}}
                               : QPolygonF{{167, 101}, {171.5, 95}, {162.5, 95}};
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(tri);
    }
    // round buttons: start, stop and a status lamp
    const QColor colours[] = {QColor(0x2e, 0xb8, 0x4a), QColor(0xe0, 0x35, 0x2f),
                              QColor(0xff, 0xb0, 0x20)};
    for (int i = 0; i < 3; ++i) {
        const QPointF bc(96 + i * 22, 120);
        QRadialGradient rg(bc.x() - 2, bc.y() - 2.5, 8);
        rg.setColorAt(0, colours[i].lighter(160));
        rg.setColorAt(0.5, colours[i]);
        rg.setColorAt(1, colours[i].darker(200));
        p.setPen(QPen(QColor(0x10, 0x12, 0x15), 1.2));
        p.setBrush(rg);
        p.drawEllipse(bc, 6.5, 6.5);
    }
    p.setPen(Qt::NoPen);
    // The last stop has the same green with alpha 0, so the lamp melts into the panel. A
    // transparent black there would turn the rim grey.
    QRadialGradient led(169, 120, 6);
    led.setColorAt(0, QColor(0xd8, 0xff, 0xd8));
    led.setColorAt(0.3, QColor(0x40, 0xff, 0x60));
    led.setColorAt(1, QColor(0x40, 0xff, 0x60, 0));
    p.setBrush(led);
    p.drawEllipse(QPointF(169, 120), 6, 6);

    // flow sight glass with its float
    const QRectF sight(82, 146, 12, 50);
    p.setPen(QPen(QColor(0x7a, 0x84, 0x8e), 1));
    p.setBrush(QColor(0xdc, 0xe8, 0xf0));
    p.drawRoundedRect(sight, 3, 3);
    QLinearGradient water(sight.topLeft(), sight.topRight());
    water.setColorAt(0, QColor(0xb8, 0xd8, 0xee));
    water.setColorAt(0.35, QColor(0xf4, 0xfa, 0xff));
    water.setColorAt(1, QColor(0x8e, 0xb6, 0xd4));
    p.setPen(Qt::NoPen);
    p.setBrush(water);
    p.drawRoundedRect(sight.adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
    p.setBrush(QColor(0xe0, 0x35, 0x2f));
    p.drawRect(QRectF(sight.left() + 2.5, 166, sight.width() - 5, 4));
    p.setPen(QPen(QColor(0x50, 0x5a, 0x64, 160), 0.8));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(sight.right() + 2, 152 + i * 9),
                   QPointF(sight.right() + 5, 152 + i * 9));

    // mixing block with the outlet valve
    const QRectF block(112, 150, 44, 24);
    p.setPen(QPen(QColor(0x55, 0x5d, 0x66), 0.8));
    p.setBrush(chrome(block.topLeft(), block.bottomLeft()));
    p.drawRoundedRect(block, 3, 3);
    QPainterPath outlet;
    outlet.moveTo(134, 174);
    outlet.lineTo(134, 198);
    // tube() restores pen and brush on return, so the settings made before it are the ones in
    // force after it.
    tube(p, outlet, 9, QColor(0xb8, 0xc0, 0xc8));
    p.setPen(Qt::NoPen);
    p.setBrush(chrome({129, 0}, {139, 0}));
    p.drawRect(QRectF(128.5, 194, 11, 8));
    // lever of the outlet valve
    QPainterPath lever;
    lever.moveTo(134, 183);
    lever.lineTo(160, 180);
    tube(p, lever, 5, QColor(0x1e, 0x6f, 0xd0));
    // Painted after the lever so that the round hub covers its start at the same point.
    p.setBrush(chrome({130, 0}, {138, 0}));
    p.drawEllipse(QPointF(134, 183), 4.5, 4.5);

    // water inlet from the wall on the left, with a blue-handled valve
    QPainterPath inlet;
    inlet.moveTo(-10, 162);
    inlet.lineTo(62, 162);
    // The pipe begins at x -10, outside the picture, so its rounded end is not seen and it appears
    // to come out of the wall. The flange painted afterwards covers the other end at the housing.
    tube(p, inlet, 9, QColor(0xb4, 0xbc, 0xc4));
    QPainterPath link;  // from the sight glass into the mixing block
    link.moveTo(95, 162);
    link.lineTo(112, 162);
    tube(p, link, 7, QColor(0xb4, 0xbc, 0xc4));
    p.setBrush(chrome({0, 154}, {0, 170}));
    p.setPen(QPen(QColor(0x55, 0x5d, 0x66), 0.8));
    p.drawRoundedRect(QRectF(60, 155, 7, 14), 1.5, 1.5);
    p.setBrush(chrome({0, 155}, {0, 169}));
    p.setPen(QPen(QColor(0x55, 0x5d, 0x66), 0.8));
    p.drawRoundedRect(QRectF(26, 155, 16, 14), 2, 2);
    QPainterPath handle;
    handle.moveTo(34, 155);
    handle.lineTo(34, 146);
    handle.lineTo(52, 146);
    tube(p, handle, 5, QColor(0x1e, 0x6f, 0xd0));

    // feet
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x22, 0x26, 0x2b));
    p.drawRoundedRect(QRectF(68, 205, 14, 7), 2, 2);
    p.drawRoundedRect(QRectF(178, 205, 14, 7), 2, 2);

    // concentrate canister on the right with the suction hose into the side
    const QRectF can(222, 150, 40, 62);
    QPainterPath cp;
    cp.addRoundedRect(can, 6, 6);
    QLinearGradient cg = cylinder(can.topLeft(), can.topRight(), QColor(0xf2, 0x8a, 0x1c));
    p.fillPath(cp, cg);
    p.setPen(QPen(QColor(0x9a, 0x4a, 0x00), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cp);
    QPainterPath grip;
    grip.addRoundedRect(QRectF(228, 140, 22, 14), 4, 4);
    grip.addRoundedRect(QRectF(232, 144, 14, 7), 3, 3);
    // Odd-even filling turns the inner rounded rectangle into a hole, the opening of the handle.
    // With winding fill both outlines, which run the same way round, would give one solid block.
    grip.setFillRule(Qt::OddEvenFill);
    p.fillPath(grip, QColor(0xe0, 0x78, 0x10));
    p.setPen(Qt::NoPen);
    p.setBrush(chrome({252, 0}, {260, 0}));
    p.drawRect(QRectF(252, 142, 8, 9));
    QPainterPath label;
    label.addRoundedRect(QRectF(227, 170, 30, 24), 2, 2);
    p.fillPath(label, QColor(255, 255, 255, 230));
    p.fillRect(QRectF(227, 170, 30, 6), kBlue);
    p.setPen(QPen(QColor(0x60, 0x66, 0x6c), 1));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(231, 181 + i * 4), QPointF(253 - i * 5, 181 + i * 4));
    QPainterPath suction;
    suction.moveTo(256, 142);
    suction.cubicTo(258, 110, 236, 98, 212, 104);
    // Runs from the canister's cap to the side of the housing; the small fitting painted next
    // hides its rounded end.
    tube(p, suction, 5.5, QColor(0x2c, 0x2f, 0x33));
    p.setBrush(chrome({0, 98}, {0, 110}));
    p.setPen(QPen(QColor(0x55, 0x5d, 0x66), 0.6));
    p.drawRoundedRect(QRectF(206, 99, 9, 10), 1.5, 1.5);
}

// scale 2 draws the photo in twice the pixels, for the information window on high-resolution
// screens, where the photo is shown larger than its 1x pixels.
QImage drawTavelo(int scale = 1) {
    // The design size in units. paintTavelo() uses fixed positions made for this square, so
    // changing it alone moves the frame and not the device.
    const int w = 280, h = 280;
    const double floorY = 200;
    QImage img(w * scale, h * scale, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    QLinearGradient back(0, 0, 0, floorY);
    back.setColorAt(0, QColor(0xf8, 0xfa, 0xfc));
    back.setColorAt(1, QColor(0xcf, 0xd7, 0xe0));
    p.fillRect(QRectF(0, 0, w, floorY), back);
    QRadialGradient glow(150, 100, 150);
    glow.setColorAt(0, QColor(255, 255, 255, 170));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(0, 0, w, floorY), glow);
    // a dark floor: the name of the device is written on it in white
    QLinearGradient floor(0, floorY, 0, h);
    floor.setColorAt(0, QColor(0x5a, 0x72, 0x8c));
    floor.setColorAt(0.1, QColor(0x2e, 0x46, 0x62));
    floor.setColorAt(1, QColor(0x0e, 0x1a, 0x2a));
    p.fillRect(QRectF(0, floorY, w, h - floorY), floor);

    // The device gets a transparent layer of its own because it is used twice, upright and as a
    // reflection. Painted straight onto the background, the wall would be mirrored along with it.
    QImage device = newLayer(w * scale, h * scale);
    {
        QPainter dp(&device);
        dp.setRenderHint(QPainter::Antialiasing);
        dp.scale(scale, scale);
        paintTavelo(dp);
    }
    // reflection in the polished floor, fading out quickly
    QImage mirror = device.mirrored(false, true);
    {
        QPainter mp(&mirror);
        // DestinationIn keeps the mirrored pixels and multiplies them by the alpha of what is
        // painted, so the gradient acts purely as a mask and its black is never seen.
        mp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient fade(0, 0, 0, h * scale);
        const double axis = 212.0;  // the feet stand here
        // Flipping the 280-unit layer moves the feet from row 212 to row 68. The mask is therefore
        // strongest at 68 / 280 = 0.243, with alpha 70 or about 27 percent, and gone 40 units
        // further on at 108 / 280 = 0.386.
        const double start = (h - axis) / h, mid = (h - axis + 40) / h;
        fade.setColorAt(0, QColor(0, 0, 0, 0));
        fade.setColorAt(start, QColor(0, 0, 0, 70));
        fade.setColorAt(qMin(1.0, mid), QColor(0, 0, 0, 0));
        fade.setColorAt(1, QColor(0, 0, 0, 0));
        mp.fillRect(mirror.rect(), fade);
    }
    // the layers are in device pixels already
    p.save();
    p.resetTransform();
    // Shifted down by 2 * 212 - 280 = 144 units, the flipped feet at row 68 land on row 212 again,
    // right under the real ones. The shift is multiplied by scale because the transform has been
    // reset.
    p.drawImage(QPointF(0, (2 * 212.0 - h) * scale), mirror);
    p.restore();
    // Lies between the reflection and the device: it dims the mirrored feet and is itself covered
    // by the real ones.
    shadowEllipse(p, QRectF(58, 203, 210, 14), 4, 150);
    p.save();
    p.resetTransform();
    p.drawImage(0, 0, device);
    p.restore();
    p.end();
    return img.convertToFormat(QImage::Format_RGB32);
}

// ---------------------------------------------------------------- P5: Skalaro skimmer

QImage drawSkalaro() {
    const int w = 280, h = 300;
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    studioBackdrop(p, w, h, 236);

    const QRectF tank(14, 176, 190, 104);  // glass-fronted demonstration tank
    shadowEllipse(p, QRectF(6, 270, 270, 18), 5, 120);
    // back wall and coolant
    p.fillRect(tank, QColor(0xc9, 0xd0, 0xd6));
    // The level of the coolant. The oil film, the veil and the submerged parts are placed by it;
    // the disc's centre is a fixed point and would have to be moved with it by hand.
    const double surface = 192;
    QLinearGradient cool(0, surface, 0, tank.bottom());
    cool.setColorAt(0, QColor(0xf1, 0xec, 0xdc));
    cool.setColorAt(1, QColor(0xd6, 0xcd, 0xb3));
    p.fillRect(QRectF(tank.left(), surface, tank.width(), tank.bottom() - surface), cool);
    // the belt runs down into the coolant round a weighted tail pulley
    const double bx = 104, bw = 16;
    // Shared by this lower stretch of the belt and the upper one painted later. The gradient is
    // tied to absolute x values, so both stretches show the same shading and join without a step.
    QLinearGradient beltG(bx, 0, bx + bw, 0);
    beltG.setColorAt(0, QColor(0x1c, 0x1e, 0x21));
    beltG.setColorAt(0.4, QColor(0x4a, 0x4f, 0x55));
    beltG.setColorAt(1, QColor(0x15, 0x17, 0x19));
    // This stretch passes behind everything painted later: veil, oil, glass and bracket. That
    // order is what makes the belt look submerged.
    p.fillRect(QRectF(bx, 118, bw, 146), beltG);
    p.setPen(QPen(QColor(255, 255, 255, 35), 1));
    for (int y = 122; y < 262; y += 6) p.drawLine(QPointF(bx + 1, y), QPointF(bx + bw - 1, y + 1));
    // weighted tail drum, seen from the side like the drive drum
    p.setPen(QPen(QColor(0x30, 0x34, 0x38), 0.8));
    p.setBrush(chrome({0, 254}, {0, 270}));
    p.drawRoundedRect(QRectF(bx - 6, 254, bw + 12, 16), 3, 3);
    p.setBrush(QColor(0x50, 0x56, 0x5c));
    p.drawRect(QRectF(bx - 10, 259, 4, 6));
    p.drawRect(QRectF(bx + bw + 6, 259, 4, 6));
    // the smaller disc skimmer at the left end of the tank: a steel disc dipping into the oil
    const QPointF disc(48, 182);
    QLinearGradient discG(disc.x() - 24, disc.y() - 24, disc.x() + 24, disc.y() + 24);
    discG.setColorAt(0, QColor(0xe8, 0xec, 0xf0));
    discG.setColorAt(0.45, QColor(0x84, 0x8e, 0x98));
    discG.setColorAt(0.6, QColor(0xc4, 0xca, 0xd0));
    discG.setColorAt(1, QColor(0x4a, 0x52, 0x5a));
    p.setPen(QPen(QColor(0x3a, 0x42, 0x4a), 1.0));
    p.setBrush(discG);
    // The disc ends at y 207, so it dips 15 units below the surface at 192. The veil and the oil
    // come afterwards and tint that part.
    p.drawEllipse(disc, 25, 25);
    p.setBrush(QColor(0x5a, 0x62, 0x6a));
    p.drawEllipse(disc, 4, 4);
    // the coolant in front of the submerged belt
    QColor veil(0xee, 0xe8, 0xd6, 120);
    // Starts 6 units below the surface, where the oil film, painted next, has almost faded out, so
    // the two tints hardly add up.
    p.fillRect(QRectF(tank.left(), surface + 6, tank.width(), tank.bottom() - surface - 6), veil);
    // tramp oil floating on top, with a little sheen
    QLinearGradient oil(0, surface - 4, 0, surface + 7);
    oil.setColorAt(0, QColor(0x8a, 0x52, 0x10, 230));
    oil.setColorAt(0.5, QColor(0xc0, 0x80, 0x20, 220));
    oil.setColorAt(1, QColor(0xd8, 0xb0, 0x60, 80));
    p.fillRect(QRectF(tank.left(), surface - 4, tank.width(), 11), oil);
    // The first and last stops are fully transparent, so the coloured sheen fades out before it
    // reaches the tank's walls.
    QLinearGradient sheen(tank.left(), 0, tank.right(), 0);
    sheen.setColorAt(0.1, QColor(120, 80, 200, 0));
    sheen.setColorAt(0.3, QColor(120, 80, 200, 60));
    sheen.setColorAt(0.5, QColor(40, 180, 160, 60));
    sheen.setColorAt(0.7, QColor(230, 200, 60, 60));
    sheen.setColorAt(0.9, QColor(230, 200, 60, 0));
    p.fillRect(QRectF(tank.left(), surface - 3, tank.width(), 3), sheen);
    // glass front with reflections and steel frame
    p.save();
    // The slanted streaks reach past the glass, the first even from x 30 at the top to -16 at the
    // bottom, so they are clipped to the tank. The restore lifts the clip before the frame, which
    // lies partly outside.
    p.setClipRect(tank);
    for (int i = 0; i < 3; ++i) {
        QPainterPath streak;
        const double x0 = 30 + i * 70;
        streak.moveTo(x0, tank.top());
        streak.lineTo(x0 + 16 - i * 4, tank.top());
        streak.lineTo(x0 - 30 - i * 4, tank.bottom());
        streak.lineTo(x0 - 46, tank.bottom());
        p.fillPath(streak, QColor(255, 255, 255, 55 - i * 12));
    }
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(chrome(tank.topLeft(), tank.topLeft() + QPointF(0, 8)));
    // The frame is centred on the tank's edges and painted after the glass, so it hides the hard
    // ends of coolant, oil and streaks.
    p.drawRect(QRectF(tank.left() - 4, tank.top() - 4, tank.width() + 8, 8));
    p.setBrush(chrome(QPointF(tank.left() - 4, 0), QPointF(tank.left() + 4, 0)));
    p.drawRect(QRectF(tank.left() - 4, tank.top(), 8, tank.height()));
    p.setBrush(chrome(QPointF(tank.right() - 4, 0), QPointF(tank.right() + 4, 0)));
    p.drawRect(QRectF(tank.right() - 4, tank.top(), 8, tank.height()));
    p.setBrush(QColor(0x5c, 0x64, 0x6c));
    p.drawRect(QRectF(tank.left() - 4, tank.bottom(), tank.width() + 8, 5));

    // drive box of the disc skimmer with its wiper towards the viewer
    const QRectF discBox(30, 122, 36, 26);
    softLayer(p, 2,
              [&](QPainter& lp) { lp.fillRect(discBox.translated(2, 4), QColor(0, 0, 0, 70)); });
    box3d(p, discBox, QPointF(6, -4), QColor(0x1e, 0x6f, 0xd0), QColor(0x0a, 0x3d, 0x7c),
          QColor(0x4f, 0x9c, 0xea));
    p.setPen(Qt::NoPen);
    p.setBrush(chrome({44, 0}, {52, 0}));
    p.drawRect(QRectF(44, 148, 8, 34));
    p.fillRect(QRectF(36, 168, 24, 4), QColor(0xe8, 0x6c, 0x10));
    p.setBrush(QColor(0x5a, 0x62, 0x6a));
    // The hub is painted a second time because the arm from y 148 to 182 has just covered the
    // upper half of the first one.
    p.drawEllipse(disc, 4, 4);
    QPainterPath spout;
    spout.moveTo(36, 170);
    spout.lineTo(20, 178);
    tube(p, spout, 4, QColor(0xb4, 0xbc, 0xc4));
    // clamp bracket over the tank rim
    softLayer(p, 3,
              [&](QPainter& lp) { lp.fillRect(QRectF(72, 146, 80, 40), QColor(0, 0, 0, 60)); });
    QPainterPath bracket;
    bracket.addRoundedRect(QRectF(68, 140, 76, 40), 3, 3);
    p.fillPath(bracket, chrome({68, 0}, {144, 0}));
    p.setPen(QPen(QColor(0x50, 0x58, 0x60), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bracket);
    for (double sx : {76.0, 136.0}) {
        p.setBrush(chrome({sx - 3, 0}, {sx + 3, 0}));
        p.drawEllipse(QPointF(sx, 172), 3.2, 3.2);
    }
    // the belt over the drive drum
    p.setBrush(beltG);
    p.setPen(Qt::NoPen);
    // The belt is painted again here, since the bracket has just covered it; this stretch has to
    // run in front of the bracket and over the drum.
    p.drawRect(QRectF(bx, 122, bw, 58));
    p.setPen(QPen(QColor(0x30, 0x34, 0x38), 0.8));
    p.setBrush(chrome({0, 112}, {0, 130}));
    p.drawRoundedRect(QRectF(bx - 8, 112, 8, 18), 2, 2);
    p.drawRoundedRect(QRectF(bx + bw, 112, 8, 18), 2, 2);
    QLinearGradient wrap(0, 112, 0, 130);
    wrap.setColorAt(0, QColor(0x18, 0x1a, 0x1c));
    wrap.setColorAt(0.35, QColor(0x5a, 0x60, 0x66));
    wrap.setColorAt(1, QColor(0x14, 0x16, 0x18));
    p.setPen(Qt::NoPen);
    p.setBrush(wrap);
    p.drawRoundedRect(QRectF(bx, 112, bw, 18), 2, 2);
    // scraper blades and the chute that takes the oil to the collector
    QPainterPath chute;
    chute.moveTo(120, 150);
    chute.lineTo(226, 196);
    chute.lineTo(226, 206);
    chute.lineTo(120, 162);
    chute.closeSubpath();
    p.fillPath(chute, chrome({0, 150}, {0, 175}));
    p.setPen(QPen(QColor(0x50, 0x58, 0x60), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(chute);
    QPainterPath oilRun;
    oilRun.moveTo(124, 153);
    // The oil runs just inside the upper edge of the chute and stops short of its end at x 226,
    // where the falling thread and the drop take over.
    oilRun.lineTo(224, 197);
    p.setPen(QPen(QColor(0xa8, 0x68, 0x14, 220), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(oilRun);
    p.fillRect(QRectF(100, 146, 24, 8), QColor(0xe8, 0x6c, 0x10));
    p.fillRect(QRectF(100, 146, 24, 2), QColor(0xff, 0xb0, 0x60));

    // motor and gearbox: the blue housing of the Skalaro
    QPainterPath gear;
    gear.addRoundedRect(QRectF(84, 92, 56, 22), 3, 3);
    // The gearbox is painted after the drum and before the motor and overlaps both by a few units,
    // so no gap shows between the three.
    p.fillPath(gear, cylinder({0, 92}, {0, 114}, QColor(0x9a, 0xa4, 0xae)));
    const QRectF motor(40, 56, 132, 40);
    QPainterPath mp;
    mp.addRoundedRect(motor, 10, 10);
    softLayer(p, 3, [&](QPainter& lp) { lp.fillPath(mp.translated(3, 5), QColor(0, 0, 0, 70)); });
    p.fillPath(mp, cylinder(motor.topLeft(), motor.bottomLeft(), kBlue));
    p.setPen(QPen(QColor(0x04, 0x22, 0x48, 120), 1));
    for (double x = 52; x < 100; x += 5)
        p.drawLine(QPointF(x, motor.top() + 4), QPointF(x, motor.bottom() - 4));
    QPainterPath cap;
    cap.addRoundedRect(QRectF(motor.right() - 16, motor.top() - 2, 22, motor.height() + 4), 8, 8);
    p.fillPath(cap,
               cylinder({0, motor.top() - 2}, {0, motor.bottom() + 2}, QColor(0x8c, 0x96, 0xa0)));
    QPainterPath name;
    name.addText(0, 0, font(gSansCond, 12.5), QStringLiteral("SKALARO"));
    name.translate(104 - name.boundingRect().left(),
                   motor.center().y() - name.boundingRect().center().y());
    p.fillPath(name.translated(0.6, 0.8), QColor(0, 20, 50, 120));
    p.fillPath(name, Qt::white);
    // cable to the motor
    QPainterPath cable;
    cable.moveTo(44, 70);
    // Ends at x -6, outside the picture, so the cable leaves the frame instead of stopping with a
    // round end.
    cable.cubicTo(20, 66, 14, 30, -6, 26);
    tube(p, cable, 4, QColor(0x26, 0x28, 0x2b));

    // collector can outside the tank, with oil showing in its sight strip
    const QRectF can(212, 204, 50, 76);
    shadowEllipse(p, QRectF(206, 272, 64, 12), 3, 130);
    QPainterPath canPath;
    canPath.addRoundedRect(can, 4, 4);
    p.fillPath(canPath, chrome(can.topLeft(), can.topRight()));
    p.fillRect(QRectF(can.left() + 6, can.top() + 14, 7, 54), QColor(0xe6, 0xe9, 0xec));
    // The fill is 28 of the strip's 54 units high and starts 26 lower, so both end at the same
    // line and the can looks about half full.
    p.fillRect(QRectF(can.left() + 6, can.top() + 40, 7, 28), QColor(0xa8, 0x68, 0x14));
    p.setPen(QPen(QColor(0x50, 0x58, 0x60), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(canPath);
    p.fillRect(QRectF(can.left() + 20, can.top() + 30, 24, 14), kBlue);
    // oil dripping from the chute
    p.setPen(Qt::NoPen);
    QPainterPath drip;
    // The drop's tip is at 214 - 1.9 * 2.2 = 209.8, so the thin thread from 206 to 210 joins it to
    // the end of the chute.
    dropletPath(drip, QPointF(226, 214), 2.2);
    p.fillPath(drip, QColor(0xa8, 0x68, 0x14));
    p.fillRect(QRectF(225.2, 206, 1.6, 4), QColor(0xa8, 0x68, 0x14));
    p.end();
    return img.convertToFormat(QImage::Format_RGB32);
}

// ---------------------------------------------------------------- P6: micro-aerators

void paintAerator(QPainter& p, QPointF c, double len, double dia) {
    // a perforated stainless diffuser tube with a hose nipple on its left end
    const QRectF body(c.x() - len / 2, c.y() - dia / 2, len, dia);
    QPainterPath bp;
    bp.addRoundedRect(body, dia / 2, dia / 2);
    // The chrome runs from top to bottom, across the lying tube. The nipple and the blue collar
    // come afterwards and cover the joint at the left end.
    p.fillPath(bp, chrome(body.topLeft(), body.bottomLeft()));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x44, 0x4c, 0x55, 170));
    // Holes in a grid of 4 by 3.5 units that keeps clear of the rounded ends. A row whose y has an
    // odd whole part is shifted by 2: for a centre at 242 and a diameter of 13 the rows are 238.5,
    // 242 and 245.5, and only the last one moves.
    for (double x = body.left() + 6; x < body.right() - 4; x += 4)
        for (double y = body.top() + 3; y < body.bottom() - 2; y += 3.5)
            p.drawEllipse(QPointF(x + (int(y) % 2) * 2, y), 0.7, 0.7);
    p.setBrush(chrome({0, c.y() - dia * 0.3}, {0, c.y() + dia * 0.3}));
    p.drawRect(QRectF(body.left() - 7, c.y() - dia * 0.3, 8, dia * 0.6));
    p.setBrush(QColor(0x1e, 0x6f, 0xd0));
    p.drawRoundedRect(QRectF(body.left() - 2, body.top() - 1, 6, dia + 2), 1.5, 1.5);
}

QImage drawMikro() {
    const int w = 280, h = 300;
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    studioBackdrop(p, w, h, 244);

    const QRectF tank(22, 92, 236, 166);
    shadowEllipse(p, QRectF(12, 250, 258, 18), 5, 120);
    const double surface = 116;
    p.fillRect(tank, QColor(0xe4, 0xea, 0xee));
    QLinearGradient cool(0, surface, 0, tank.bottom());
    cool.setColorAt(0, QColor(0xe6, 0xf1, 0xf0));
    cool.setColorAt(1, QColor(0xbc, 0xd2, 0xd4));
    p.fillRect(QRectF(tank.left(), surface, tank.width(), tank.bottom() - surface), cool);
    QLinearGradient lightIn(tank.left(), 0, tank.right(), 0);
    lightIn.setColorAt(0, QColor(255, 255, 255, 0));
    lightIn.setColorAt(0.35, QColor(255, 255, 255, 90));
    lightIn.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRectF(tank.left(), surface, tank.width(), tank.bottom() - surface), lightIn);

    // air hoses from the blower down to the two diffusers on the bottom
    const QPointF d1(86, 242), d2(184, 242);
    QPainterPath h1, h2;
    // Both hoses start at y 66, behind the blower, whose box reaches down to 70 and is painted
    // later. They end inside the nipples: the first at x 54, where the nipple spans 53 to 61.
    h1.moveTo(196, 66);
    h1.cubicTo(196, 100, 60, 110, 50, 170);
    h1.cubicTo(46, 200, 46, 240, d1.x() - 32, d1.y());
    h2.moveTo(210, 66);
    h2.cubicTo(212, 110, 236, 150, 236, 200);
    h2.cubicTo(236, 236, 226, d2.y(), d2.x() + 2 - 34, d2.y());
    // The diffusers have to be painted after the hoses so that the nipples cover the hose ends.
    tube(p, h1, 4.5, QColor(0x9c, 0xcc, 0xf0));
    tube(p, h2, 4.5, QColor(0x9c, 0xcc, 0xf0));
    paintAerator(p, d1, 52, 13);
    paintAerator(p, d2, 52, 13);

    // bubbles rising from the diffusers, widening as they rise
    Rng rng(0x62756262);
    p.save();
    // Keeps the bubbles inside the coolant, for their spread of up to 52 units to either side
    // could carry them through the glass. It lets them rise 2 units above the surface.
    p.setClipRect(QRectF(tank.left(), surface - 2, tank.width(), tank.bottom() - surface));
    for (const QPointF& d : {d1, d2}) {
        for (int i = 0; i < 170; ++i) {
            // The power below 1 pushes the values up, 0.5 becoming about 0.57, so the bubbles
            // stand a little denser near the surface than at the diffuser.
            const double t = std::pow(rng.next(), 0.8);  // 0 at the diffuser, 1 at the surface
            // Runs from 8 units above the diffuser's centre, y 234, up to the surface at 116. The
            // same t widens the plume from 22 to 52 units and lets the bubbles grow to a radius of
            // at most 3.6.
            const double y = d.y() - 8 - t * (d.y() - 8 - surface);
            const double spread = 22 + t * 30;
            const double x = d.x() + rng.range(-spread, spread) * (0.6 + 0.4 * rng.next());
            const double r = rng.range(0.7, 1.6) + t * rng.range(0.3, 2.0);
            QRadialGradient bg(x - r * 0.35, y - r * 0.35, r);
            bg.setColorAt(0, QColor(255, 255, 255, 230));
            bg.setColorAt(0.6, QColor(230, 244, 250, 90));
            bg.setColorAt(1, QColor(150, 180, 195, 160));
            p.setPen(Qt::NoPen);
            p.setBrush(bg);
            p.drawEllipse(QPointF(x, y), r, r);
        }
    }
    p.restore();
    // foam at the surface
    for (int i = 0; i < 60; ++i) {
        // The foam is painted without a clip, so x is kept 10 units away from both walls instead.
        const double x = tank.left() + 10 + rng.next() * (tank.width() - 20);
        const double r = rng.range(0.8, 2.2);
        p.setPen(QPen(QColor(160, 185, 195, 140), 0.5));
        p.setBrush(QColor(250, 253, 255, 200));
        p.drawEllipse(QPointF(x, surface + rng.range(-1, 2)), r, r * 0.8);
    }
    // glass reflections and frame
    p.save();
    p.setClipRect(tank);
    for (int i = 0; i < 2; ++i) {
        QPainterPath streak;
        const double x0 = 70 + i * 110;
        streak.moveTo(x0, tank.top());
        streak.lineTo(x0 + 22, tank.top());
        streak.lineTo(x0 - 40, tank.bottom());
        streak.lineTo(x0 - 62, tank.bottom());
        p.fillPath(streak, QColor(255, 255, 255, 50 - i * 15));
    }
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(chrome(tank.topLeft() + QPointF(0, -4), tank.topLeft() + QPointF(0, 4)));
    p.drawRect(QRectF(tank.left() - 4, tank.top() - 4, tank.width() + 8, 7));
    p.setBrush(chrome(QPointF(tank.left() - 4, 0), QPointF(tank.left() + 3, 0)));
    p.drawRect(QRectF(tank.left() - 4, tank.top(), 7, tank.height()));
    p.setBrush(chrome(QPointF(tank.right() - 3, 0), QPointF(tank.right() + 4, 0)));
    p.drawRect(QRectF(tank.right() - 3, tank.top(), 7, tank.height()));
    p.setBrush(QColor(0x5c, 0x64, 0x6c));
    p.drawRect(QRectF(tank.left() - 4, tank.bottom(), tank.width() + 8, 5));

    // the blower sits on the rim
    const QRectF blower(160, 30, 80, 40);
    softLayer(p, 3,
              [&](QPainter& lp) { lp.fillRect(blower.translated(3, 6), QColor(0, 0, 0, 80)); });
    // Covers the upper ends of the two hoses, so the blower must come after them.
    box3d(p, blower, QPointF(10, -6), QColor(0xe9, 0xed, 0xf1), QColor(0x9c, 0xa7, 0xb2),
          QColor(0xf5, 0xf7, 0xf9));
    QPainterPath coverPath;
    coverPath.addRoundedRect(QRectF(blower.left() + 4, blower.top() + 4, 32, 32), 4, 4);
    p.fillPath(coverPath,
               cylinder(QPointF(0, blower.top() + 4), QPointF(0, blower.top() + 36), kBlue));
    p.setPen(QPen(QColor(0x04, 0x22, 0x48, 140), 1.2));
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(blower.left() + 9, blower.top() + 10 + i * 5),
                   QPointF(blower.left() + 31, blower.top() + 10 + i * 5));
    QPainterPath mk;
    mk.addText(0, 0, font(gSansCond, 9), QStringLiteral("MIKRO"));
    mk.translate(blower.left() + 42 - mk.boundingRect().left(),
                 blower.top() + 17 - mk.boundingRect().center().y());
    p.fillPath(mk, kBlueDark);
    QRadialGradient led(blower.left() + 46, blower.top() + 30, 5);
    led.setColorAt(0, QColor(0xd8, 0xff, 0xd8));
    led.setColorAt(0.35, QColor(0x40, 0xe8, 0x60));
    led.setColorAt(1, QColor(0x40, 0xe8, 0x60, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(led);
    p.drawEllipse(QPointF(blower.left() + 46, blower.top() + 30), 5, 5);
    p.setBrush(QColor(0x30, 0x36, 0x3c));
    p.drawRoundedRect(QRectF(blower.left() + 56, blower.top() + 26, 16, 8), 2, 2);

    // a spare diffuser lying in front of the tank
    shadowEllipse(p, QRectF(146, 284, 106, 10), 3, 130);
    // Reuses the diffuser at a larger size. It comes after the tank frame because it lies in front
    // of it.
    paintAerator(p, QPointF(200, 282), 64, 15);
    p.end();
    return img.convertToFormat(QImage::Format_RGB32);
}

// ---------------------------------------------------------------- P7: Purovant trolley

void wheel(QPainter& p, QPointF c, double r) {
    // Three discs on one centre, at full radius, 0.55 and 0.16 of it, so wheels of 24 and 13 units
    // keep the same proportions. The pen is left off and the brush changed for the caller.
    p.setPen(Qt::NoPen);
    QRadialGradient tyre(c.x() - r * 0.3, c.y() - r * 0.3, r * 1.3);
    tyre.setColorAt(0, QColor(0x4a, 0x4e, 0x54));
    tyre.setColorAt(0.7, QColor(0x22, 0x24, 0x27));
    tyre.setColorAt(1, QColor(0x0c, 0x0d, 0x0e));
    p.setBrush(tyre);
    p.drawEllipse(c, r, r);
    p.setBrush(chrome(c - QPointF(r * 0.55, r * 0.55), c + QPointF(r * 0.55, r * 0.55)));
    p.drawEllipse(c, r * 0.55, r * 0.55);
    p.setBrush(QColor(0x3a, 0x40, 0x46));
    p.drawEllipse(c, r * 0.16, r * 0.16);
}

QImage drawPurovant() {
    const int w = 280, h = 299;
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    studioBackdrop(p, w, h, 226);
    shadowEllipse(p, QRectF(28, 262, 232, 22), 6, 140);

    // push handle behind everything
    QPainterPath handle;
    // The foot of the handle, at x 58 and y 236, lies within the tank's front, which is painted
    // over it later, so the bar seems to rise from behind.
    handle.moveTo(58, 236);
    handle.lineTo(42, 58);
    tube(p, handle, 7, QColor(0xc8, 0xcf, 0xd6));
    QPainterPath grip;
    grip.moveTo(30, 58);
    grip.lineTo(70, 50);
    tube(p, grip, 10, QColor(0x2a, 0x2d, 0x31));

    // chassis frame
    QPainterPath frame;
    frame.moveTo(52, 244);
    frame.lineTo(226, 244);
    tube(p, frame, 8, QColor(0xc8, 0xcf, 0xd6));

    // the tank
    const QRectF tank(56, 128, 158, 110);
    const QPointF depth(24, -12);
    QPainterPath tankPath;
    tankPath.addRoundedRect(tank, 9, 9);
    // The side and the top start 6 units inside the front's corners because those are rounded with
    // a radius of 9. Meeting at the square corners, they would leave gaps for the backdrop to show
    // through; the front is painted last and covers the overlap.
    QPolygonF sidePoly{tank.topRight() + QPointF(-6, 0), tank.topRight() + depth,
                       tank.bottomRight() + depth + QPointF(0, -4),
                       tank.bottomRight() + QPointF(-6, 0)};
    QLinearGradient sg(tank.topRight(), tank.bottomRight() + depth);
    sg.setColorAt(0, QColor(0x0c, 0x4e, 0x98));
    sg.setColorAt(1, QColor(0x06, 0x2c, 0x5c));
    p.setPen(Qt::NoPen);
    p.setBrush(sg);
    p.drawPolygon(sidePoly);
    QPolygonF topPoly{tank.topLeft() + QPointF(6, 0), tank.topRight() + QPointF(-6, 0),
                      tank.topRight() + depth, tank.topLeft() + depth + QPointF(6, 0)};
    p.setBrush(QColor(0x3c, 0x8e, 0xe0));
    p.drawPolygon(topPoly);
    QLinearGradient tg(tank.topLeft(), tank.topRight());
    tg.setColorAt(0, QColor(0x14, 0x5c, 0xb0));
    tg.setColorAt(0.15, QColor(0x3d, 0x93, 0xe6));
    tg.setColorAt(0.3, QColor(0x22, 0x74, 0xcc));
    tg.setColorAt(1, QColor(0x0c, 0x48, 0x90));
    p.fillPath(tankPath, tg);
    // moulded ribs and the level window
    p.setPen(QPen(QColor(0x06, 0x30, 0x62, 120), 1.5));
    p.drawLine(QPointF(tank.left() + 6, tank.top() + 30),
               QPointF(tank.right() - 6, tank.top() + 30));
    p.drawLine(QPointF(tank.left() + 6, tank.bottom() - 14),
               QPointF(tank.right() - 6, tank.bottom() - 14));
    const QRectF level(tank.left() + 12, tank.top() + 40, 10, 50);
    p.setPen(QPen(QColor(0x06, 0x30, 0x62), 1));
    p.setBrush(QColor(0xdc, 0xe6, 0xee));
    p.drawRoundedRect(level, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xf0, 0xea, 0xd4));
    // The liquid begins 18 units below the top of the window. Its height, the window's 50 less
    // 19.5, leaves the same 1.5 at the bottom as at both sides.
    p.drawRoundedRect(
        QRectF(level.left() + 1.5, level.top() + 18, level.width() - 3, level.height() - 19.5), 2,
        2);
    QPainterPath name;
    name.addText(0, 0, font(gSansCond, 15.5), QStringLiteral("PUROVANT"));
    name.translate(tank.left() + 32 - name.boundingRect().left(),
                   tank.top() + 64 - name.boundingRect().center().y());
    p.fillPath(name.translated(0.8, 1), QColor(0, 20, 50, 120));
    p.fillPath(name, Qt::white);
    QPainterPath sub;
    sub.addText(0, 0, font(gSans, 7.5, false), QStringLiteral("Kühlschmierstoff-Pflege"));
    sub.translate(tank.left() + 33 - sub.boundingRect().left(),
                  tank.top() + 82 - sub.boundingRect().center().y());
    p.fillPath(sub, QColor(0xd8, 0xea, 0xfb));
    QPainterPath dropMark;
    dropletPath(dropMark, QPointF(tank.right() - 14, tank.top() + 70), 5);
    p.fillPath(dropMark, kOrange);

    // wheels: two large at the back, a castor at the front
    wheel(p, QPointF(74, 256), 24);
    p.setBrush(chrome({200, 0}, {222, 0}));
    p.drawRect(QRectF(203, 244, 16, 12));
    wheel(p, QPointF(211, 266), 13);

    // pump motor and control box on the lid
    const QRectF motor(84, 90, 84, 34);
    softLayer(p, 3,
              [&](QPainter& lp) { lp.fillRect(motor.translated(4, 6), QColor(0, 0, 0, 80)); });
    QPainterPath mp;
    mp.addRoundedRect(motor, 8, 8);
    p.fillPath(mp, cylinder(motor.topLeft(), motor.bottomLeft(), QColor(0x9c, 0xa6, 0xb0)));
    p.setPen(QPen(QColor(0x40, 0x48, 0x50, 140), 1));
    for (double x = motor.left() + 10; x < motor.right() - 24; x += 5)
        p.drawLine(QPointF(x, motor.top() + 4), QPointF(x, motor.bottom() - 4));
    QPainterPath head;
    head.addRoundedRect(QRectF(motor.right() - 20, motor.top() - 4, 26, motor.height() + 8), 5, 5);
    p.fillPath(head, cylinder({0, motor.top() - 4}, {0, motor.bottom() + 4}, kBlue));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6a, 0x74, 0x7e));
    p.drawRect(QRectF(motor.left() + 10, motor.bottom(), 14, 8));
    p.drawRect(QRectF(motor.right() - 30, motor.bottom(), 14, 8));

    const QRectF ctrl(184, 84, 36, 44);
    softLayer(p, 3, [&](QPainter& lp) { lp.fillRect(ctrl.translated(3, 5), QColor(0, 0, 0, 80)); });
    box3d(p, ctrl, QPointF(8, -4), QColor(0xe6, 0xea, 0xee), QColor(0x9a, 0xa4, 0xae),
          QColor(0xf4, 0xf6, 0xf8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0c, 0x3a, 0x46));
    p.drawRoundedRect(QRectF(ctrl.left() + 5, ctrl.top() + 6, 26, 11), 1.5, 1.5);
    p.setBrush(QColor(0x9c, 0xff, 0xe4));
    // Four plain blocks stand for digits. They run from 8 to 28 units into the box and so fit the
    // display, which spans 5 to 31.
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(ctrl.left() + 8 + i * 5.5, ctrl.top() + 9, 3.5, 5));
    const QColor btn[] = {QColor(0x2e, 0xb8, 0x4a), QColor(0xe0, 0x35, 0x2f)};
    for (int i = 0; i < 2; ++i) {
        const QPointF bc(ctrl.left() + 11 + i * 14, ctrl.top() + 30);
        QRadialGradient rg(bc.x() - 1.5, bc.y() - 1.5, 5);
        rg.setColorAt(0, btn[i].lighter(160));
        rg.setColorAt(1, btn[i].darker(170));
        p.setBrush(rg);
        p.drawEllipse(bc, 4.5, 4.5);
    }

    // hoses: pressure hose coiled on the hook, suction lance from the pump
    QPainterPath pressure;
    pressure.moveTo(172, 118);
    pressure.cubicTo(192, 136, 232, 126, 241, 150);
    tube(p, pressure, 5, QColor(0x2a, 0x2d, 0x31));
    p.setBrush(chrome({236, 0}, {244, 0}));
    p.drawRect(QRectF(236, 146, 8, 12));
    // Five ellipses, each a little right of and below the last, overlap so that the later turns
    // lie in front.
    for (int i = 0; i < 5; ++i) {
        QPainterPath coil;
        coil.addEllipse(QRectF(226 + i * 1.6, 150 + i * 2.2, 36, 62));
        tube(p, coil, 4.5, QColor(0x2e, 0x31, 0x35));
    }
    QPainterPath lance;
    lance.moveTo(84, 104);
    lance.cubicTo(40, 104, 30, 150, 34, 230);
    tube(p, lance, 5.5, QColor(0x2a, 0x2d, 0x31));
    QPainterPath rod;
    rod.moveTo(34, 226);
    // The rod starts 4 units above the end of the hose and is painted after it, so the two overlap
    // without a gap.
    rod.lineTo(34, 262);
    tube(p, rod, 4.5, QColor(0xc8, 0xcf, 0xd6));
    p.end();
    return img.convertToFormat(QImage::Format_RGB32);
}

// ---------------------------------------------------------------- P8: imprint heading

QImage drawImpressum(int scale = 1) {
    const int w = 294, h = 50;
    QImage img(w * scale, h * scale, QImage::Format_RGB32);
    // White does two jobs: it is the paper, and it is the colour later made transparent. A tinted
    // background here would end up as an opaque box behind the heading.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    const QColor grey(0x78, 0x78, 0x78);
    const double baseline = 37;
    QPainterPath small;
    small.addText(0, 0, font(gSans, 10.5, false), QStringLiteral("Impressum"));
    // Set flush right by its ink, 2 units from the edge. It has to be placed before the large
    // word, whose size depends on where this one begins.
    small.translate(w - 2 - small.boundingRect().right(), baseline);
    // the large word takes all the room the small repeat leaves
    QPainterPath big;
    // Tries sizes from the top down and stops at the first that leaves 7 units before the small
    // word and stays below y 1.5. If none did, the last one tried, 20.5, would remain.
    for (double size = 44; size > 20; size -= 0.5) {
        // addText() appends, so without a fresh path the letters of all sizes tried would pile up.
        big = QPainterPath();
        big.addText(0, 0, font(gSans, size), QStringLiteral("Impressum"));
        big.translate(2 - big.boundingRect().left(), baseline);
        if (big.boundingRect().right() < small.boundingRect().left() - 7 &&
            big.boundingRect().top() > 1.5)
            break;
    }
    p.setPen(QPen(grey, 1.5));
    // The letters are hollow: a grey outline filled with white. Where white becomes transparent,
    // the inside of the letters does as well.
    p.setBrush(Qt::white);
    p.drawPath(big);
    p.setPen(QPen(QColor(0x98, 0x98, 0x98), 1));
    p.drawLine(QPointF(0, 44.5), QPointF(w, 44.5));
    p.fillPath(small, QColor(0x6e, 0x6e, 0x6e));
    p.end();
    return img;
}

// Reports a failed write on stderr and returns false instead of stopping, so the caller can go on
// with the remaining pictures. A quality of -1 leaves the choice to Qt.
bool saveOrComplain(const QImage& img, const QString& path, const char* format, int quality = -1) {
    if (img.save(path, format, quality)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the application object, which picks its platform on construction. It
    // replaces a value already set, so the program also runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Exactly three folders are expected. Exit status 2 marks wrong usage, 1 a file that could not
    // be written and 0 full success.
    if (argc != 4) {
        std::fprintf(stderr, "usage: draw-pictures PICTURE_DIR ICON_DIR SCRATCH_DIR\n");
        return 2;
    }
    // The folders are used as given and not created here, so one that does not exist shows up as
    // failed writes.
    const QString pics = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const QString icons = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/');
    const QString scratch = QString::fromLocal8Bit(argv[3]) + QLatin1Char('/');
    // All three fonts are loaded before the first drawIcon() call, which already needs gSans for
    // its letter.
    gSans = loadFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVu Sans");
    gSansCond =
        loadFont("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf", "DejaVu Sans");
    gMono =
        loadFont("/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf", "DejaVu Sans Mono");

    const int jpegQuality = 92;
    bool ok = writeIco24(drawIcon(32), pics + QStringLiteral("P1.ico"));
    // &= evaluates its right side even when ok is already false, so one failed file does not keep
    // the others from being written. With && the first failure would skip the rest.
    ok &= saveOrComplain(drawIcon(64), pics + QStringLiteral("P1@2x.png"), "PNG");
    for (int size : {32, 48, 128, 256})
        ok &= saveOrComplain(drawIcon(size), icons + QStringLiteral("kolvaron-%1.png").arg(size),
                             "PNG");
    {
        QFile svg(icons + QStringLiteral("kolvaron.svg"));
        const QByteArray text = iconSvg();
        // The text is written only if the file opened, and a short write counts as a failure just
        // as in writeIco24().
        ok &= svg.open(QIODevice::WriteOnly) && svg.write(text) == text.size();
    }
    // The script makes P2.jpg of this with the colour at full resolution: Qt's JPEG writer
    // halves it, which smeared the logo's thin orange line into the blue around it, a brown
    // band where the double size shows orange.
    ok &= saveOrComplain(drawLogo(75), scratch + QStringLiteral("P2.png"), "PNG");
    ok &= saveOrComplain(drawLogo(150), pics + QStringLiteral("P2@2x.png"), "PNG");
    ok &= saveOrComplain(drawTexture(), pics + QStringLiteral("P3.jpg"), "JPEG", jpegQuality);
    ok &= saveOrComplain(drawTexture(2), pics + QStringLiteral("P3@2x.jpg"), "JPEG", jpegQuality);
    ok &= saveOrComplain(drawTavelo(), pics + QStringLiteral("P4.jpg"), "JPEG", jpegQuality);
    ok &= saveOrComplain(drawTavelo(2), pics + QStringLiteral("P4@2x.jpg"), "JPEG", jpegQuality);
    ok &= saveOrComplain(drawSkalaro(), pics + QStringLiteral("P5.jpg"), "JPEG", jpegQuality);
    ok &= saveOrComplain(drawMikro(), pics + QStringLiteral("P6.jpg"), "JPEG", jpegQuality);
    ok &= saveOrComplain(drawPurovant(), pics + QStringLiteral("P7.jpg"), "JPEG", jpegQuality);
    // GIF: Qt cannot write it, the script turns this into P8.gif with white as the transparent
    // colour
    ok &= saveOrComplain(drawImpressum(), scratch + QStringLiteral("P8.png"), "PNG");
    {
        // The high-resolution heading is a PNG: white becomes transparent here, as in the GIF.
        QImage heading = drawImpressum(2).convertToFormat(QImage::Format_ARGB32);
        // Only pure white is cleared. The softened pixels along the outlines keep their light grey
        // and stay opaque, so the heading looks right on light backgrounds.
        for (int y = 0; y < heading.height(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(heading.scanLine(y));
            for (int x = 0; x < heading.width(); ++x)
                if ((row[x] & 0xffffff) == 0xffffff) row[x] = qRgba(255, 255, 255, 0);
        }
        ok &= saveOrComplain(heading, pics + QStringLiteral("P8@2x.png"), "PNG");
    }
    // Nonzero if even one of the pictures failed, so that a script calling this can notice it; the
    // pictures that did succeed stay in place.
    return ok ? 0 : 1;
}
