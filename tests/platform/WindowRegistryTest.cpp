// Window life cycle: one copy at most, a fresh design-state window after an unload or a close,
// and load handlers that show their own window while it is being created.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "WindowRegistry.hpp"

namespace kolvaron {
namespace {

// Each created window carries a text box, so "design state" is visible: empty when new.
class WindowRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registry.setFactory(WindowId::Form2, [this] {
            ++created;
            auto* w = new QWidget;
            auto* box = new QLineEdit(w);
            box->setObjectName(QStringLiteral("box"));
            return w;
        });
    }
    static void FlushDeletes() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static QLineEdit* Box(QWidget* w) { return w->findChild<QLineEdit*>(QStringLiteral("box")); }

    WindowRegistry registry;
    int created = 0;
};

TEST_F(WindowRegistryTest, OpeningTwiceShowsOneWindowWithoutOwner) {
    QWidget* first = registry.open(WindowId::Form2);
    QWidget* second = registry.open(WindowId::Form2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->isWindow());
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_EQ(registry.window(WindowId::Form2), first);
}

TEST_F(WindowRegistryTest, UnloadDiscardsTheWindowAndTheNextOpenIsInDesignState) {
    QPointer<QWidget> old = registry.open(WindowId::Form2);
    Box(old)->setText(QStringLiteral("12"));
    registry.unload(WindowId::Form2);
    EXPECT_EQ(registry.window(WindowId::Form2), nullptr);
    EXPECT_FALSE(old && old->isVisible());
    FlushDeletes();
    EXPECT_TRUE(old.isNull());

    QWidget* fresh = registry.open(WindowId::Form2);
    EXPECT_EQ(created, 2);
    EXPECT_TRUE(Box(fresh)->text().isEmpty());
}

TEST_F(WindowRegistryTest, UnloadingAWindowThatIsNotOpenIsHarmless) {
    registry.unload(WindowId::Form2);  // never opened
    registry.unload(WindowId::Form3);  // no factory at all
    registry.open(WindowId::Form2);
    registry.unload(WindowId::Form2);
    registry.unload(WindowId::Form2);  // already unloaded
    FlushDeletes();
    EXPECT_EQ(registry.window(WindowId::Form2), nullptr);
    EXPECT_EQ(created, 1);
}

// The information windows close themselves (their own button or the frame) without the
// registry: such a window must not come back with its old contents, even before Qt deletes it.
TEST_F(WindowRegistryTest, AWindowClosedByItselfIsOpenedAnew) {
    QPointer<QWidget> old = registry.open(WindowId::Form2);
    Box(old)->setText(QStringLiteral("12"));
    old->close();
    EXPECT_EQ(registry.window(WindowId::Form2), nullptr);

    QWidget* fresh = registry.open(WindowId::Form2);
    EXPECT_NE(fresh, old.data());
    EXPECT_TRUE(Box(fresh)->text().isEmpty());
    FlushDeletes();
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(registry.window(WindowId::Form2), fresh);
}

TEST_F(WindowRegistryTest, ALoadHandlerOpeningItsOwnWindowCreatesNoSecondCopy) {
    registry.setFactory(WindowId::Form1, [this] {
        ++created;
        auto* w = new QWidget;
        registry.open(WindowId::Form1);  // what a load handler does first
        return w;
    });
    QWidget* w = registry.open(WindowId::Form1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(WindowRegistryTest, AFactoryGivingAChildStillGivesATopLevelWindow) {
    QWidget owner;
    registry.setFactory(WindowId::Form3, [&owner] { return new QWidget(&owner); });
    QWidget* w = registry.open(WindowId::Form3);
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_TRUE(w->isWindow());
    registry.unload(WindowId::Form3);
    FlushDeletes();
}

TEST_F(WindowRegistryTest, UnloadAllClosesFormThreeThenTwoThenOne) {
    std::vector<WindowId> closedOrder;
    struct Spy : QObject {
        std::vector<WindowId>* order;
        WindowId id;
        Spy(std::vector<WindowId>* o, WindowId i) : order(o), id(i) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Close) {
                order->push_back(id);
            }
            return false;
        }
    };
    std::vector<std::unique_ptr<Spy>> spies;
    for (WindowId id : {WindowId::Form1, WindowId::Form2, WindowId::Form3}) {
        registry.setFactory(id, [] { return new QWidget; });
        spies.push_back(std::make_unique<Spy>(&closedOrder, id));
        registry.open(id)->installEventFilter(spies.back().get());
    }
    registry.unloadAll();
    FlushDeletes();
    EXPECT_EQ(closedOrder,
              (std::vector<WindowId>{WindowId::Form3, WindowId::Form2, WindowId::Form1}));
}

}  // namespace
}  // namespace kolvaron
