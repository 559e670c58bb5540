#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

// The window faces, drawn at run time, and the pieces of artwork that the
// data-set generator shares with them, so the shipped pictures and the
// windows look like one program.

// Colours shared by the faces and the shipped pictures.
namespace FaceColors {
constexpr QRgb Leaf = 0xff2f8f3a;      // the chart's green; logo and headings
constexpr QRgb LeafDark = 0xff1f5f28;  // footer strip, dark accents
constexpr QRgb LeafLight = 0xffe6f2e1; // soft panel fills
constexpr QRgb Paper = 0xfff6faf4;     // light background of faces
constexpr QRgb Ink = 0xff404040;       // body text on light ground
constexpr QRgb InkSoft = 0xff7a7a7a;   // secondary text
constexpr QRgb LedGround = 0xff0d1f12; // background of the LED digits and their panel
constexpr QRgb LedLit = 0xff49f26a;    // a lit LED segment, and the per-cent sign
constexpr QRgb LedUnlit = 0xff1d3a24;  // an unlit segment, faintly visible
constexpr QRgb TipGround = 0xfffff8e1; // the settings dialog's tip strip behind the hint icon
} // namespace FaceColors

// A colour of the palette above, see-through by alpha (0 to 255). The
// palette stays plain QRgb values so they can be constants and be compared
// with the pixels of a picture.
QColor FaceColor(QRgb rgb, int alpha = 255);

// Every face and picture below is given in its size in the window's units
// (pixels at 100 % scaling) and drawn for a device pixel ratio: at 1.5 or 2
// the picture holds that many more pixels a side, carries the ratio, and
// its text and lines are drawn at the screen's own resolution rather than
// scaled up from the 100 % picture.

// An empty picture of the given size in window units, for the ratio.
QImage FaceImage(QSize size, QImage::Format format, qreal ratio);

// The main window's 670 x 450 face: logo, usage-counter caption with the LED
// panel and its per-cent sign, the landscape band under the command buttons,
// the two framed feed panels with their heading tabs, and the footer strip
// that carries the welcome line and the web site's address.
QImage DrawMainFace(const QString &webHost, qreal ratio = 1);

// The about box's 434 x 281 face.
QImage DrawAboutFace(const QString &webHost, qreal ratio = 1);

// The settings dialog's 667 x 448 face.
QImage DrawConfigFace(qreal ratio = 1);

// The program icon, size x size with a transparent ground: a green
// concentric-rectangles chart in a rounded square.
QImage DrawProgramIcon(int size);
// The icon drawn for a painter's device, size units square at its top-left.
void PaintProgramIcon(QPainter &p, QPointF topLeft, int size);
// The same icon as an SVG document, for desktops that scale it themselves.
QByteArray ProgramIconSvg();

// The settings dialog's 16 x 16 hint icon, on the tip strip's colour.
QImage DrawHintIcon(qreal ratio = 1);

// A 24 x 35 seven-segment LED digit; digit -1 gives all segments unlit
// (what the main window shows where no tens digit is lit).
QImage DrawLedDigit(int digit, qreal ratio = 1);
// The 9 x 38 decimal point, its dot level with the digits' bottom segment.
QImage DrawLedPoint(qreal ratio = 1);

// The chart window's 234 x 30 tip picture: the icon and one line of text.
QImage DrawChartTip(const QString &text, qreal ratio = 1);
// The text of a tip: -1 the opening tip, 0 to 2 those of the run.
QString ChartTipText(int tip);

// The reminder pop-up's 257 x 195 ground. Its labels and buttons sit in
// x 10..175, y 108..190 and its close mark at the top right, so those places
// carry no text.
QImage DrawPopupGround(qreal ratio = 1);

// Fills r with a blend from top at its upper edge to bottom at its lower
// edge: the ground of faces and pictures, and their header and footer strips.
void FillTopToBottom(QPainter &p, const QRectF &r, const QColor &top, const QColor &bottom);

// A soft green landscape (sky, sun, hills, meadow, trees) filling r.
// variant gives a few different scenes.
void PaintLandscape(QPainter &p, const QRectF &r, int variant = 0);

// The product logo: the icon and "Quellmor" beside it, the icon iconSize
// high with its top-left corner at topLeft. Returns the logo's bounds.
QRectF PaintLogo(QPainter &p, QPointF topLeft, int iconSize, QColor textColor);

// The face font: a CJK sans serif, sized in pixels.
QFont FaceFont(int pixelSize, bool bold = false);
// The largest face font, from pixelSize down (not below 9), whose text fits
// the width.
QFont Fitting(const QString &text, int pixelSize, bool bold, double width);
