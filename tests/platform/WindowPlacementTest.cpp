// A window that has grown is moved back onto its screen, as far as needed and no further: a
// window wider or taller than the screen starts at the screen's left or top edge, never beyond
// it (its caption and its first controls stay reachable).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "WindowPlacement.hpp"

namespace kolvaron {
namespace {

// Where the frame's edge should end up on one axis.
enum class Edge { Stays, AgainstTheFarEdge, AtTheNearEdge };

int Expected(Edge edge, int at, int frame, int screenStart, int screenLength) {
    switch (edge) {
        case Edge::Stays:
            return screenStart + at;
        case Edge::AgainstTheFarEdge:
            return screenStart + screenLength - frame;
        case Edge::AtTheNearEdge:
            return screenStart;
    }
    return 0;
}

TEST(WindowPlacement, AGrownWindowIsMovedBackOntoItsScreenAndNoFurther) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int w = screen.width(), h = screen.height();
    const struct {
        const char* what;
        QSize size;  // the interior; the frame adds the window system's margins
        QPoint at;   // the frame's corner, from the screen's
        Edge x, y;
    } cases[] = {
        {"fits", {300, 200}, {100, 50}, Edge::Stays, Edge::Stays},
        {"past the right edge", {300, 200}, {w - 100, 50}, Edge::AgainstTheFarEdge, Edge::Stays},
        {"past the bottom edge", {300, 200}, {100, h - 50}, Edge::Stays, Edge::AgainstTheFarEdge},
        {"wider than the screen", {w + 200, 200}, {100, 50}, Edge::AtTheNearEdge, Edge::Stays},
        {"exactly as wide", {w, 200}, {40, 50}, Edge::AtTheNearEdge, Edge::Stays},
        {"taller than the screen", {300, h + 100}, {100, 50}, Edge::Stays, Edge::AtTheNearEdge},
        {"larger both ways", {w + 50, h + 50}, {10, 10}, Edge::AtTheNearEdge, Edge::AtTheNearEdge},
    };
    for (const auto& c : cases) {
        QWidget window;
        window.resize(c.size);
        window.move(screen.topLeft() + c.at);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window)) << c.what;
        const QSize frame = window.frameGeometry().size();
        KeepInsideAvailableGeometry(&window);
        const QPoint got = window.frameGeometry().topLeft();
        EXPECT_EQ(got.x(), Expected(c.x, c.at.x(), frame.width(), screen.left(), w)) << c.what;
        EXPECT_EQ(got.y(), Expected(c.y, c.at.y(), frame.height(), screen.top(), h)) << c.what;
        EXPECT_GE(got.x(), screen.left()) << c.what;
        EXPECT_GE(got.y(), screen.top()) << c.what;
    }
}

}  // namespace
}  // namespace kolvaron
